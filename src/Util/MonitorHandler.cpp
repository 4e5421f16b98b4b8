/*
 * Starts the shared reporting client and supplies the log attachment for a crash report.
 * attachments() picks the log file by the date of the crash, zips it into a temporary folder and
 * returns the bytes in memory. Each failure is turned into a VxError and caught in the same
 * method, so the caller gets an empty list.
 */
#include "Util/MonitorHandler.h"

#include <QFile>
#include <QTemporaryDir>

#include "Util/Log.h"
#include "Util/LogArchive.h"
#include "Util/Path.h"
#include "Util/VxError.h"

void MonitorHandler::setupReporting(MonitorHandler* delegate, const QString& userID, const UserDefaults& settings) {
    ReportingClient::shared().start(ReportingConfig::fromSettings(settings), delegate, userID);
}

QList<ErrorAttachment> MonitorHandler::attachments(const CrashRecord& report) {
    if (!report.crashTime) return {};
    const QString name = logFileName(report.crashTime->date());
    try {
        // Path::logs() throws when its folder cannot be made, so it belongs inside the try.
        const QString logFile = (Path::logs() + name).string();
        // The zip lives only as long as this call, in a folder only the user can read.
        QTemporaryDir folder;
        if (!folder.isValid()) throw VxError::app(folder.errorString());
        const QString zipPath = folder.filePath(name + QStringLiteral(".zip"));
        const QString error = zipLogFile(logFile, zipPath, name, [&zipPath](double fraction) {
            logDebug(QStringLiteral("Zipping ") + zipPath + QStringLiteral(" progress: ") + QString::number(fraction));
        });
        if (!error.isEmpty()) throw VxError::app(error);
        QFile zip(zipPath);
        if (!zip.open(QIODevice::ReadOnly)) throw VxError::app(zip.errorString());
        // The bytes are read into memory here, before the folder and the zip in it are removed on
        // return.
        return {{name + QStringLiteral(".zip"), zip.readAll(), QStringLiteral("application/zip")}};
    } catch (const VxError& error) {
        logError(QStringLiteral("Failed to zip log file. Error: ") + error.message());
        return {};
    }
}
