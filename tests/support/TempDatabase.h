#pragma once
// Points the shared database at a fresh file in a private temporary folder.
#include <QTemporaryDir>
#include <optional>

#include "DataModel/MainDB.h"
#include "Util/VxError.h"

class TempDatabase {
  public:
    enum class Tables { create, leaveOut };

    explicit TempDatabase(Tables tables = Tables::create) {
        MainDB::shared().useFile(path());
        if (tables == Tables::create) setupTables();
    }
    // Back to the default file, which opens only when used again.
    ~TempDatabase() { MainDB::shared().useFile({}); }

    QString folder() const { return dir_.path(); }
    QString path() const { return dir_.path() + QStringLiteral("/db.v2.sqlite"); }

    // Runs the table set-up to its end; the error it ended with, if any.
    static std::optional<VxError> setupTables() {
        std::optional<VxError> failure;
        MainDB::shared().setupTables().subscribe([](const rx::Unit&) {},
                                                 [&](const VxError& error) { failure = error; });
        return failure;
    }

  private:
    QTemporaryDir dir_;
};
