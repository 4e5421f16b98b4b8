#pragma once
// Starts crash and usage reporting and attaches the zipped log of the crash day
// to every crash report.
#include "Util/ReportingClient.h"

class UserDefaults;

class MonitorHandler : public CrashesDelegate {
  public:
    // Starts the shared client with the host and secret of `settings`. The user id
    // comes from the app-info record.
    static void setupReporting(MonitorHandler* delegate, const QString& userID, const UserDefaults& settings);

    // The crash day's log file, zipped, as "<day file name>.zip" of type
    // "application/zip"; none when the report has no time or zipping fails.
    QList<ErrorAttachment> attachments(const CrashRecord& report) override;
};
