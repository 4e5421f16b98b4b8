#pragma once
// Writes a crash report when the process dies of a fatal signal, and reads it
// back at the next start. The handler only packs prepared data and writes it
// with write(2), so it is safe to run inside a signal handler.
#include <QDateTime>
#include <QString>
#include <optional>

struct CrashReportInfo {
    QString appVersion;
    QString buildNumber;
    QString installID;
    QString userID;
};

struct CrashRecord {
    std::optional<QDateTime> crashTime;  // absent when the report lacks it
    int signal = 0;
    CrashReportInfo info;
};

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The
// report goes to reportPath (via reportPath + ".tmp"), readable by the user only;
// the signal then ends the process as it would have without the handler.
void installCrashHandler(const QString& reportPath, const CrashReportInfo& info);

// The report at the path; absent when the file is missing or not a report.
std::optional<CrashRecord> readCrashReport(const QString& path);
