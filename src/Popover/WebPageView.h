#pragma once
// The web view of a plugin's page (a web popover's, or a readme shown in the
// Plugins pane), as the rest of the application sees it: no web engine type
// appears here. The web engine runs in a helper program (WebViewHost/), started
// when the first view is made, so a run that shows no web page never starts it.
// Main thread.
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

// What a view shows: a popover's page, or a readme page (scripts off, links handed
// back through `linkFollowed`, the page's process bounded: Plugin/WebPage/WebPageAccess.h).
enum class WebPageUse { popover, readme };

class WebPageView : public QWidget {
  public:
    using QWidget::QWidget;

    // Loads a remote address, or a file page that may read inside `pluginFolder` only.
    virtual void load(const QUrl& url, const std::optional<QString>& pluginFolder) = 0;
    // A readme view: shows `html` as the page `pageUrl` names, its files read inside
    // `pluginFolder` only.
    virtual void showHtml(const QString& html, const QUrl& pageUrl, const QString& pluginFolder) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // The address shown now; empty before anything loaded.
    virtual QUrl url() const = 0;
    // Runs a script in the page; `done` gets its result on the main thread.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;

    // A load of the address began; its first response arrived and the address changed;
    // it ended. A load that fails before any response never reports the second.
    std::function<void(const QUrl&)> loadStarted;
    std::function<void(const QUrl&)> urlChanged;
    std::function<void(bool ok)> loadFinished;
    // A readme view: a link of its page, not followed; the page's process ended, or the
    // helper did, with the reason (a phrase to follow "could not be shown: ").
    std::function<void(const QUrl&)> linkFollowed;
    std::function<void(const QString& reason)> pageEnded;
};
