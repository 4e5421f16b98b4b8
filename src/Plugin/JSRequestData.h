#pragma once
// The options of one HTTP request a plugin script makes: URL, method,
// parameters, headers, and whether plain http is allowed.
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>

struct JSRequestData {
    QString urlString;
    std::optional<QUrl> url;  // absent when `urlString` does not parse as a URL
    QString method = QStringLiteral("GET");
    nlohmann::json parameters = nlohmann::json::object();
    QList<QPair<QString, QString>> headers;  // by name
    bool allowHTTPRequest = false;

    // Nothing, with "No url found." logged, when the object has no "url" key
    // (a null "url" counts as present). A key of the wrong JSON type keeps its
    // default; "headers" maps only when every value is a text.
    static std::optional<JSRequestData> fromJSON(const nlohmann::json& object);

    // The URL exists and its scheme, lower-cased, begins with "http".
    bool isHTTPURL() const;
    // ... and is exactly "https".
    bool isHTTPSURL() const;
};
