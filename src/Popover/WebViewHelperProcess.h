#pragma once
// One run of the web view helper (tavo-webview), the process that hosts the
// web engine for every web view of the application, so that its memory
// returns when the last page goes. Started with a private channel
// (Platform/ChannelledChild); ends when the last view leaves, and tells the
// views when it ends unexpectedly or cannot start (logged once). A run that
// has ended is not used again: the next view starts another. It frees itself
// once its process has ended; freed earlier (with its owner), it ends the process.
// Main thread.
#include <QCborMap>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include "Platform/ChildRun.h"
#include "Util/MessageChannel.h"

class RemoteWebPageView;
class QWidget;

class WebViewHelperProcess : public QObject {
    Q_OBJECT
  public:
    // How long a helper may take to end by itself once its channel is closed.
    static constexpr int kEndGraceMs = 5000;
    // How long a helper that broke the channel may take to end before it is killed.
    static constexpr int kBrokenChannelMs = 1000;

    WebViewHelperProcess(const QString& program, QObject* owner);
    ~WebViewHelperProcess() override;

    // True once it has ended or is ending; views made later need another run.
    bool hasEnded() const { return ended_; }
    // Why it ended, when it was not asked to.
    const QString& failure() const { return failure_; }
    // 0 until it runs.
    qint64 processId() const { return processId_; }

    // Adds a view and gives its number for the messages about it.
    qint64 attach(RemoteWebPageView* view);
    void send(const QCborMap& message);
    // The view is going: its window is kept until the helper has let go of it
    // (drawing into a window that vanished fails), then deleted. The last
    // view to go ends the helper.
    void detach(qint64 id, QWidget* window);

  private:
    void ended(const ChildOutcome& outcome);
    void handle(const QCborMap& message);
    void fail(const QString& reason);
    void stop();

    ChildRun::Handle child_;
    qint64 processId_ = 0;
    MessageChannel* channel_ = nullptr;
    QHash<qint64, QPointer<RemoteWebPageView>> views_;
    QHash<qint64, QWidget*> retiredWindows_;
    qint64 nextView_ = 1;
    bool ended_ = false;
    QString failure_;
    QTimer endDeadline_;
};
