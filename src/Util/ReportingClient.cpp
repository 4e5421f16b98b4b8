/*
 * Keeps usage events and crash reports on disk and delivers them when reporting is configured.
 * start() takes in the last session's crash, installs the handler and starts a timer that calls
 * flush(). Each flush sends the pending events as one batch and each crash report on its own.
 * Something is removed locally only once its delivery is confirmed, so a failed upload is tried
 * again by a later flush. Flags for uploads under way keep overlapping flushes from sending the
 * same thing twice.
 */
#include "Util/ReportingClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTimer>
#include <QUuid>

#include "BuildInfo.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"
#include "Util/VxError.h"

namespace {
constexpr int kFlushIntervalMs = 10 * 60 * 1000;

// A missing or unreadable file gives an empty text, the same as an empty file.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Attachment data travels as Base64, because JSON cannot hold raw bytes. A report without a crash
// time sends an empty text for it.
QJsonObject crashBody(const CrashRecord& report, const QList<ErrorAttachment>& attachments) {
    QJsonArray files;
    for (const ErrorAttachment& attachment : attachments) {
        files.append(QJsonObject{{QStringLiteral("fileName"), attachment.fileName},
                                 {QStringLiteral("contentType"), attachment.contentType},
                                 {QStringLiteral("data"), QString::fromLatin1(attachment.data.toBase64())}});
    }
    return {
        {QStringLiteral("crashTime"),
         report.crashTime ? report.crashTime->toUTC().toString(Qt::ISODateWithMs) : QString()},
        {QStringLiteral("signal"), report.signal},
        {QStringLiteral("appVersion"), report.info.appVersion},
        {QStringLiteral("buildNumber"), report.info.buildNumber},
        {QStringLiteral("installID"), report.info.installID},
        {QStringLiteral("userID"), report.info.userID},
        {QStringLiteral("attachments"), files},
    };
}
}  // namespace

// `events_` is built from the member `folder_`, as the parameter has been moved from by then;
// `folder_` must therefore stay declared before `events_`.
ReportingClient::ReportingClient(QString folder, ReportTransport transport)
    : folder_(std::move(folder)), transport_(std::move(transport)), events_(folder_ + QStringLiteral("/events.json")) {}

// Deliveries still under way must not reach a client that is gone.
ReportingClient::~ReportingClient() { *alive_ = false; }

ReportingClient& ReportingClient::shared() {
    static auto* client = new ReportingClient(  // lives for the whole process
        Path::applicationSupport().string() + QLatin1Char('/') + QString::fromLatin1(BuildInfo::kBundleIdentifier) +
        QStringLiteral("/data/reporting"));
    // Its event writer's thread outlives the application object: writes still under way are
    // waited for before it goes, not met during the exit's destruction, where logging is gone.
    [[maybe_unused]] static const bool writtenBeforeExit = [] {
        qAddPostRoutine([] { (void)client->waitUntilEventsWritten(kEventsWriteWaitAtEnd); });
        return true;
    }();
    return *client;
}

QString ReportingClient::crashReportPath() const { return folder_ + QStringLiteral("/lastSession.crash"); }

QString ReportingClient::pendingCrashFolder() const { return folder_ + QStringLiteral("/crashes"); }

// Reads the file once and then answers from memory. Text that is no UUID, which includes the empty
// text of a missing file, is replaced by a new id. If saving that fails, the id still holds for
// this run, but the next run will not find it.
QString ReportingClient::installID() {
    if (!installID_.isEmpty()) return installID_;
    const QString path = folder_ + QStringLiteral("/installID");
    installID_ = readText(path);
    if (QUuid::fromString(installID_).isNull()) {
        installID_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!writePrivateFile(path, installID_.toUtf8())) logError(QStringLiteral("Failed to save the install id."));
    }
    return installID_;
}

// The delegate is kept as a plain pointer and asked at later flushes, so it must outlive its use
// here.
void ReportingClient::start(const ReportingConfig& config, CrashesDelegate* delegate, const QString& userID) {
    config_ = config;
    delegate_ = delegate;
    userID_ = userID;
    try {
        Path(pendingCrashFolder()).mkdir();
    } catch (const VxError&) {
        return;  // mkdir logged it; without the folder there is nothing to keep or send
    }
    // Must come before the handler is installed: both use the same path, and the old report has to
    // be moved away first.
    keepLastSessionCrash();
    installCrashHandler(crashReportPath(), {QString::fromLatin1(BuildInfo::kShortVersion),
                                            QString::fromLatin1(BuildInfo::kBuildNumber), installID(), userID_});
    // Without a host and secret no timer is made; reports stay in the folder for a later start.
    if (!config_.isComplete()) return;
    flushTimer_ = std::make_unique<QTimer>();
    // Capturing `this` is sound because the client owns the timer, and the connection ends with
    // it.
    QObject::connect(flushTimer_.get(), &QTimer::timeout, [this] { flush(); });
    flushTimer_->start(kFlushIntervalMs);
    flush();
}

// Moves the report a crash left behind into the pending reports, keeping the newest few.
void ReportingClient::keepLastSessionCrash() {
    // The mere existence of the file is what marks the last session as crashed.
    crashedInLastSession_ = QFile::exists(crashReportPath());
    if (!crashedInLastSession_) return;
    // Named by the time in milliseconds, so flush(), which lists by name, sends older reports
    // first.
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".crash");
    if (!QFile::rename(crashReportPath(), pendingCrashFolder() + QLatin1Char('/') + name)) {
        logError(QStringLiteral("Failed to keep the last crash report."));
        // Left in place, the file would make the next start count the same crash again.
        QFile::remove(crashReportPath());
    }
    QDir folder(pendingCrashFolder());
    // QDir::Time lists the newest first, so with 12 reports those at indices 10 and 11, the two
    // oldest, are removed.
    const QStringList reports = folder.entryList({QStringLiteral("*.crash")}, QDir::Files, QDir::Time);
    for (qsizetype i = kKeptCrashReports; i < reports.size(); ++i) folder.remove(reports[i]);
}

void ReportingClient::trackEvent(const QString& name, const QMap<QString, QString>& properties,
                                 EventPersistence persistence) {
    events_.append(name, properties, persistence);
}

void ReportingClient::flush() {
    if (!config_.isComplete()) return;
    sendEvents();
    const QDir folder(pendingCrashFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.crash")}, QDir::Files, QDir::Name)) {
        sendCrashReport(folder.filePath(name));
    }
}

void ReportingClient::sendEvents() {
    const QJsonArray pending = events_.pending();
    // Events stay queued until delivered, so a second batch sent now would repeat those of the
    // first.
    if (pending.isEmpty() || sendingEvents_) return;
    // Set before the transport is called, since it may call back at once; set afterwards, the flag
    // would stay true and block all later batches.
    sendingEvents_ = true;
    // Marks where this batch ends, so that events tracked while it is under way are kept for the
    // next one.
    const qint64 last = pending.last().toObject().value(QStringLiteral("seq")).toInteger();
    const QJsonObject body{{QStringLiteral("installID"), installID()},
                           {QStringLiteral("userID"), userID_},
                           {QStringLiteral("events"), pending}};
    // The lambda holds its own share of the `alive_` flag, which therefore outlasts the client and
    // can be tested before `this` is touched.
    transport_(config_, {QStringLiteral("/events"), body}, [this, alive = alive_, last](bool delivered) {
        if (!*alive) return;
        sendingEvents_ = false;
        if (delivered) events_.removeThrough(last);
    });
}

void ReportingClient::sendCrashReport(const QString& path) {
    if (sendingCrashReports_.contains(path)) return;
    const auto report = readCrashReport(path);
    if (!report) {
        QFile::remove(path);  // not a report: nothing to send
        return;
    }
    // Asked anew at each attempt, so a report that failed to upload gets fresh attachments next
    // time.
    const QList<ErrorAttachment> attachments = delegate_ ? delegate_->attachments(*report) : QList<ErrorAttachment>{};
    sendingCrashReports_.insert(path);
    transport_(config_, {QStringLiteral("/crashes"), crashBody(*report, attachments)},
               [this, alive = alive_, path](bool delivered) {
                   if (!*alive) return;
                   sendingCrashReports_.remove(path);
                   // An undelivered report stays on disk, and with its path out of the set the
                   // next flush picks it up again.
                   if (delivered) QFile::remove(path);
               });
}

// The name recorded is the enumerator's case name, so renaming an enumerator's entry changes what
// the host receives.
void trackEvent(VxEvent event, const QMap<QString, QString>& properties) {
    ReportingClient::shared().trackEvent(caseName(event), properties, persistenceOf(event));
}
