#pragma once
// The helper's side of the channel: makes, drives and ends the web views the
// application asks for, and reports what they do. The channel is the
// helper's only input; everything read from it is checked, and a message that
// makes no sense is dropped: sizes are clamped, key text is cut to 16
// characters and an input method's commit to 4,096, a readme page's HTML past
// what the web engine shows is refused and told (Plugin/WebPage/WebPageAccess.h),
// and keys arriving while the page has no keyboard are dropped. Readme pages are bounded in time and memory
// (ReadmePageWatch.h). Main thread.
#include <QHash>
#include <QObject>
#include <QSet>

#include "Util/MessageChannel.h"

class NoFocusWebView;

class WebViewHost : public QObject {
    Q_OBJECT
  public:
    explicit WebViewHost(int channel, QObject* parent = nullptr);
    ~WebViewHost() override;

  signals:
    // The application closed the channel (or ended): the helper has no more to do.
    void channelClosed();

  private:
    void handle(const QCborMap& message);
    void create(qint64 id, const QCborMap& message);
    void showReadme(qint64 id, NoFocusWebView* view, const QCborMap& message);
    void destroy(qint64 id);
    void runJavaScript(qint64 id, NoFocusWebView* view, const QCborMap& message);
    // A report about one view: its number and the kind, with the fields given.
    void report(qint64 id, QLatin1String kind, QCborMap fields = {});
    void reportHistory(qint64 id, NoFocusWebView* view, QLatin1String kind, QCborMap fields = {});

    MessageChannel channel_;
    QHash<qint64, NoFocusWebView*> views_;
    QSet<qint64> readmeViews_;
};
