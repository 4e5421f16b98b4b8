#include "Service/AppInfo.h"
#include "Util/PrivateFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QUuid>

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
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    return AppInfo::fromJson(document.object());
}

bool writeAppInfo(const AppInfo& info, const QString& filePath) {
    return writePrivateFile(filePath, QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact));
}
