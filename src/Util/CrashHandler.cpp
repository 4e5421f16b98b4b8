#include "Util/CrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <vector>

#include "Util/CrashReport.pb-c.h"
#include "Util/CrashSafeWrite.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handler touches, prepared before any signal can arrive.
struct Prepared {
    QByteArray reportPath;
    QByteArray temporaryPath;
    QByteArray appVersion, buildNumber, installID, userID;
    Tavo__CrashReport report = TAVO__CRASH_REPORT__INIT;
    uint8_t buffer[4096];
    std::vector<char> alternateStack;
};
// Null while the record is being filled; the handler then writes no report.
std::atomic<Prepared*> gPrepared{nullptr};

void writeReport(Prepared& prepared, int signalNumber) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    prepared.report.crash_time_ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    prepared.report.signal = signalNumber;
    if (tavo__crash_report__get_packed_size(&prepared.report) <= sizeof prepared.buffer) {
        const size_t size = tavo__crash_report__pack(&prepared.report, prepared.buffer);
        const int fd =
            ::open(prepared.temporaryPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            writeFully(fd, prepared.buffer, size);
            ::close(fd);
            ::rename(prepared.temporaryPath.constData(), prepared.reportPath.constData());
        }
    }
}

void onFatalSignal(int signalNumber, siginfo_t*, void*) {
    if (Prepared* prepared = gPrepared.load()) writeReport(*prepared, signalNumber);
    // SA_RESETHAND restored the default action: raising again ends the process with this signal.
    ::raise(signalNumber);
}

char* stringField(QByteArray& storage, const QString& text) {
    storage = text.toUtf8();
    return storage.data();  // NUL-terminated, kept alive by Prepared
}

}  // namespace

void installCrashHandler(const QString& reportPath, const CrashReportInfo& info) {
    // One record for the process, never freed: the handler may run at any time, even
    // during exit. Installing again (another report path) fills the same record.
    static Prepared* const prepared = new Prepared();
    gPrepared = nullptr;
    prepared->reportPath = QFile::encodeName(reportPath);
    prepared->temporaryPath = QFile::encodeName(reportPath + QStringLiteral(".tmp"));
    prepared->report.pid = static_cast<int32_t>(::getpid());
    prepared->report.app_version = stringField(prepared->appVersion, info.appVersion);
    prepared->report.build_number = stringField(prepared->buildNumber, info.buildNumber);
    prepared->report.install_id = stringField(prepared->installID, info.installID);
    prepared->report.user_id = stringField(prepared->userID, info.userID);

    // A stack overflow leaves no stack for the handler: give it its own.
    prepared->alternateStack.resize(static_cast<size_t>(std::max<long>(sysconf(_SC_SIGSTKSZ), 65536)));
    stack_t stack{};
    stack.ss_sp = prepared->alternateStack.data();
    stack.ss_size = prepared->alternateStack.size();
    sigaltstack(&stack, nullptr);

    gPrepared = prepared;
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals) sigaction(signalNumber, &action, nullptr);
}

std::optional<CrashRecord> readCrashReport(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    Tavo__CrashReport* report = tavo__crash_report__unpack(nullptr, static_cast<size_t>(bytes.size()),
                                                           reinterpret_cast<const uint8_t*>(bytes.constData()));
    if (!report) return std::nullopt;
    CrashRecord record;
    if (report->crash_time_ms > 0) record.crashTime = QDateTime::fromMSecsSinceEpoch(report->crash_time_ms);
    record.signal = report->signal;
    record.info = {QString::fromUtf8(report->app_version), QString::fromUtf8(report->build_number),
                   QString::fromUtf8(report->install_id), QString::fromUtf8(report->user_id)};
    tavo__crash_report__free_unpacked(report, nullptr);
    return record;
}
