#pragma once
// Our crash-and-usage reporting client. Usage events go to a bounded local queue;
// a fatal signal leaves a crash report that the next start picks up. Both are
// sent only when a reporting host and application secret are configured; until
// then they wait on disk.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>

#include <QTimer>

#include "Util/CrashHandler.h"
#include "Util/EventQueue.h"
#include "Util/ReportTransport.h"
#include "Util/VxEvent.h"

struct ErrorAttachment {
    QString fileName;
    QByteArray data;
    QString contentType;
};

// Asked for the attachments of each crash report about to be sent.
class CrashesDelegate {
  public:
    virtual ~CrashesDelegate() = default;
    virtual QList<ErrorAttachment> attachments(const CrashRecord& report) = 0;
};

class ReportingClient {
  public:
    // Crash reports older than the newest few are dropped while they cannot be sent.
    static constexpr qsizetype kKeptCrashReports = 10;

    explicit ReportingClient(QString folder, ReportTransport transport = httpsReportTransport());
    ~ReportingClient();
    ReportingClient(const ReportingClient&) = delete;
    ReportingClient& operator=(const ReportingClient&) = delete;
    // Keeps its files in the data folder's "reporting" folder.
    static ReportingClient& shared();

    // Once per launch, on the main thread: picks up the last session's crash
    // report, installs the crash handler and, when configured, sends what waits.
    void start(const ReportingConfig& config, CrashesDelegate* delegate, const QString& userID);

    // A random UUID made at the first start and kept.
    QString installID();
    bool hasCrashedInLastSession() const { return crashedInLastSession_; }

    // Any thread; queued, written to disk soon after without waiting for it, and sent with
    // the next delivery.
    void trackEvent(const QString& name, const QMap<QString, QString>& properties, EventPersistence persistence);
    // Waits at most `timeout` for the events tracked so far to be written; false when they were not by then.
    bool waitUntilEventsWritten(std::chrono::milliseconds timeout) { return events_.waitUntilWritten(timeout); }
    // How long the application's end waits for them: a hung disk must not keep it from ending.
    static constexpr std::chrono::seconds kEventsWriteWaitAtEnd{2};

    // Sends the queued events and crash reports when configured; main thread.
    void flush();

  private:
    QString crashReportPath() const;
    QString pendingCrashFolder() const;
    void keepLastSessionCrash();
    void sendEvents();
    void sendCrashReport(const QString& path);

    QString folder_;
    ReportTransport transport_;
    EventQueue events_;
    ReportingConfig config_;
    CrashesDelegate* delegate_ = nullptr;
    QString userID_;
    QString installID_;
    bool crashedInLastSession_ = false;
    bool sendingEvents_ = false;
    QSet<QString> sendingCrashReports_;
    std::unique_ptr<QTimer> flushTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Sends one usage event with its persistence: critical for the two start-up
// failures, normal for every other.
void trackEvent(VxEvent event, const QMap<QString, QString>& properties = {});
