/*
 * Converts the installation record to and from JSON and guards the live copy with a mutex. Changes
 * made with setAppInfo() stay in memory until saveAppInfo() writes them. The same holds for the
 * user id of a record made new: without a save, a later launch that finds no file draws another.
 */
#include "Service/AppInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QUuid>

#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"

namespace {
const QString kVersion = QStringLiteral("version");
const QString kUserID = QStringLiteral("userID");
const QString kHighlight = QStringLiteral("highlightMainContextMenuAtFirstRun");
}  // namespace

AppInfo AppInfo::fromJson(const QJsonObject& object) {
    AppInfo info;
    if (object.value(kVersion).isString()) info.version = object.value(kVersion).toString();
    if (object.value(kUserID).isString()) info.userID = object.value(kUserID).toString();
    if (object.value(kHighlight).isBool()) info.highlightMainContextMenuAtFirstRun = object.value(kHighlight).toBool();
    return info;
}

QJsonObject AppInfo::toJson() const {
    return {{kVersion, version}, {kUserID, userID}, {kHighlight, highlightMainContextMenuAtFirstRun}};
}

AppInfo AppInfo::makeNew() {
    AppInfo info;
    info.userID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return info;
}

std::optional<AppInfo> readAppInfo(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        logInfo(QStringLiteral("App Info file not found."));
        return std::nullopt;
    }
    // Text that does not parse gives a null document, which is no object, so a damaged file ends
    // like a missing one, only without the log line.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    return AppInfo::fromJson(document.object());
}

bool writeAppInfo(const AppInfo& info, const QString& filePath) {
    QString error;
    if (writePrivateFile(filePath, QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact), &error)) return true;
    logError(QStringLiteral("Error: ") + error);
    return false;
}

AppInfoStore& AppInfoStore::shared() {
    static AppInfoStore* store = new AppInfoStore(&appInfoFilePath);
    return *store;
}

AppInfo AppInfoStore::appInfo() {
    std::lock_guard lock(mutex_);
    // Loading stays under the lock so that two threads asking first get the same record, and so
    // the same user id.
    if (!appInfo_) appInfo_ = loadAppInfo().value_or(AppInfo::makeNew());
    return *appInfo_;
}

void AppInfoStore::setAppInfo(const AppInfo& info) {
    std::lock_guard lock(mutex_);
    appInfo_ = info;
}

// Reads past the live copy and takes no lock, which lets appInfo() call it while holding the
// mutex.
std::optional<AppInfo> AppInfoStore::loadAppInfo() const {
    const std::optional<QString> path = filePath_();
    if (!path) {
        logError(QStringLiteral("Can't find appInfoFilePath!"));
        return std::nullopt;
    }
    return readAppInfo(*path);
}

bool AppInfoStore::saveAppInfo() {
    const std::optional<QString> path = filePath_();
    if (!path) {
        logError(QStringLiteral("Can't find appInfoFilePath!"));
        return false;
    }
    // appInfo() locks the mutex itself, and std::mutex is not recursive, so this method must not
    // hold it here.
    return writeAppInfo(appInfo(), *path);
}
