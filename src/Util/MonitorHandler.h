#pragma once
// Starts crash and usage reporting and attaches the zipped log of the crash day
// to every crash report.
#include "Util/ReportingClient.h"

class MonitorHandler : public CrashesDelegate {
  public:
    // Starts the shared client with the configured host and secret. The user id
    // comes from the app-info record.
    static void setupReporting(MonitorHandler* delegate, const QString& userID);

    // The crash day's log file, zipped, as "<day file name>.zip" of type
    // "application/zip"; none when the report has no time or zipping fails.
    QList<ErrorAttachment> attachments(const CrashRecord& report) override;
};
