/*
 * Holds launch times in memory and mirrors them to a JSON file. The constructor loads the file
 * once, and each recordLaunch() writes the whole map again. Nothing rereads the file in between,
 * so a save writes just what this object holds.
 */
#include "Util/AppSearch/LaunchRecord.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "Util/Log.h"
#include "Util/Path.h"

LaunchRecord::LaunchRecord(QString filePath) : filePath_(std::move(filePath)) {
    QFile file(filePath_);
    // No warning here: before the first launch is saved there is no file.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        logWarning("The record of application launches is unreadable; starting a new one.");
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QDateTime date = QDateTime::fromString(it.value().toString(), Qt::ISODateWithMs);
        // A value that is not a string or not a date is skipped, and the next save leaves it out.
        if (date.isValid()) dates_.insert(it.key(), date);
    }
}

QString LaunchRecord::defaultFilePath() {
    const auto folder = dataFolderPath();
    return folder ? *folder + "/appLaunches.json" : QString();
}

bool LaunchRecord::recordLaunch(const QString& id, const QDateTime& when) {
    dates_.insert(id, when);
    QJsonObject object;
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) {
        object.insert(it.key(), it.value().toString(Qt::ISODateWithMs));
    }
    // QSaveFile replaces the target only in commit(), so a failed write leaves the previous record
    // intact.
    QSaveFile file(filePath_);
    const bool saved = !filePath_.isEmpty() && file.open(QIODevice::WriteOnly) &&
                       file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    if (!saved) logError("Failed to save the record of application launches.");
    return saved;
}
