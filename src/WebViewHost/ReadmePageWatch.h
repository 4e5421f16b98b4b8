#pragma once
// Bounds the process of one readme page, so that what a page costs ends in the
// helper and never reaches the application: a page that is not loaded and laid
// out within the time limit (a layout that runs on, as deeply nested tables
// can), or whose process holds more than the memory bound (resident, read
// every 250 ms), has that process killed. When the process ends, for that or any other reason (a crash), `ended`
// says why in a phrase to follow "could not be shown: ". Readme pages have a
// profile of their own (WebViewHost/WebViewProfile.h), so the process killed
// holds no popover's page. Main thread.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWebEnginePage>
#include <functional>

class ReadmePageWatch : public QObject {
  public:
    static constexpr int kTimeLimitMs = 10'000;
    static constexpr qint64 kMemoryBoundBytes = qint64(512) * 1024 * 1024;
    static constexpr int kLookEveryMs = 250;

    ReadmePageWatch(QWebEnginePage* page, std::function<void(const QString& reason)> ended);

  private:
    void look();
    void kill(const QString& reason);
    void terminated(QWebEnginePage::RenderProcessTerminationStatus status);

    QWebEnginePage* page_;
    std::function<void(const QString&)> ended_;
    QTimer deadline_;
    QTimer looks_;
    QString reason_;
};
