#pragma once
// What the application remembers about its own installation, kept as JSON in
// appInfo.dat of the data folder.
#include <QJsonObject>
#include <QString>
#include <functional>
#include <mutex>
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
[[nodiscard]] bool writeAppInfo(const AppInfo& info, const QString& filePath);

// The live record: read from its file, else made new, on first use, and kept
// for the run. Any thread.
class AppInfoStore {
  public:
    // Gives the file's path, or nothing when the data folder is unavailable.
    using FilePath = std::function<std::optional<QString>()>;

    // On appInfo.dat of the data folder; never released.
    static AppInfoStore& shared();
    explicit AppInfoStore(FilePath filePath) : filePath_(std::move(filePath)) {}
    AppInfoStore(const AppInfoStore&) = delete;
    AppInfoStore& operator=(const AppInfoStore&) = delete;

    AppInfo appInfo();
    void setAppInfo(const AppInfo& info);
    // The record as stored; nothing when the file is missing or holds no record.
    std::optional<AppInfo> loadAppInfo() const;
    // Writes the live record; false (and logged) when it could not be written.
    [[nodiscard]] bool saveAppInfo();

  private:
    FilePath filePath_;
    mutable std::mutex mutex_;
    std::optional<AppInfo> appInfo_;
};
