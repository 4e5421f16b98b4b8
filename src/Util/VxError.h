#pragma once
// The one error type that the application's own operations produce; long
// operations deliver it through the error channel of their observables.
#include <QString>

#include "Util/EnumNaming.h"

class VxError {
  public:
    enum class Kind { app, server, script, db, unknown, pluginExists };

    static VxError app(QString message) { return {Kind::app, std::move(message)}; }
    static VxError server(QString message) { return {Kind::server, std::move(message)}; }
    static VxError script(QString message) { return {Kind::script, std::move(message)}; }
    static VxError db(QString message) { return {Kind::db, std::move(message)}; }
    static VxError unknown() { return {Kind::unknown, {}}; }
    static VxError pluginExists() { return {Kind::pluginExists, {}}; }

    Kind kind() const { return kind_; }
    QString caseName() const;
    // The payload text; for the cases without payload "Unknown (<case name>)".
    QString message() const;

    bool operator==(const VxError&) const = default;

  private:
    VxError(Kind kind, QString payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    QString payload_;
};

template <>
struct EnumCases<VxError::Kind> {
    static constexpr std::array table{
        std::pair{VxError::Kind::app, std::string_view("app")},
        std::pair{VxError::Kind::server, std::string_view("server")},
        std::pair{VxError::Kind::script, std::string_view("script")},
        std::pair{VxError::Kind::db, std::string_view("db")},
        std::pair{VxError::Kind::unknown, std::string_view("unknown")},
        std::pair{VxError::Kind::pluginExists, std::string_view("pluginExists")},
    };
};
