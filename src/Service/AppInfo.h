#pragma once
// What the application remembers about its own installation, kept as JSON in
// appInfo.dat of the data folder.
#include <QJsonObject>
#include <QString>
#include <optional>

struct AppInfo {
    QString version = QStringLiteral("0");  // build number of the last launch that ran the upgrade step
    QString userID;                         // random, for crash and usage reports only
    bool highlightMainContextMenuAtFirstRun = true;

    // A key that is missing or of the wrong type keeps its default.
    static AppInfo fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // A fresh record with a new random user id (upper-case UUID). Never a machine
    // identifier: the id must not tie reports to the hardware.
    static AppInfo makeNew();

    bool operator==(const AppInfo&) const = default;
};

// Nothing when the file is missing or does not hold a JSON object.
std::optional<AppInfo> readAppInfo(const QString& filePath);
// Replaces the file in one step, readable by the user only; false when it could not be written.
bool writeAppInfo(const AppInfo& info, const QString& filePath);
