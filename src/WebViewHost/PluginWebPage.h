#pragma once
// The web engine page behind a plugin's web view. A popover page navigates to
// http, https and file addresses only and lets file requests through only
// inside the plugin's folder (Plugin/WebPage/WebPageAccess decides both; each
// refusal is reported). A readme page shows the HTML the application hands
// over, without scripts: its requests are the readme's (WebPageAccess again),
// every link the user clicks that leaves the page goes back to the application
// instead of being followed, and the page never moves by itself. Neither offers
// alerts, pickers, new windows or permissions: there is nowhere to show them.
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <optional>

// Where the page's news goes: the application hears of it.
struct PageReports {
    std::function<void(const QUrl& request)> blocked;
    std::function<void(const QUrl& navigation)> refused;
    // A readme page's link, not followed.
    std::function<void(const QUrl& link)> link;
};

class PluginFileInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // The folder of the local page being shown; none for a remote page.
    std::optional<QString> pluginFolder;
    bool readme = false;
    std::function<void(const QUrl& request)> blocked;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

class PluginWebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    enum class Use { popover, readme };

    PluginWebPage(const PageReports& reports, Use use, QObject* parent);
    PluginFileInterceptor& interceptor() { return *interceptor_; }

    // A readme page: the HTML shown as the page `pageUrl` names, its files read from `folder`.
    void showReadme(const QString& html, const QUrl& pageUrl, const QString& folder);
    // The readme page shown tried to move by itself and stays. A move refused while the page
    // still loads ends that load as failed, though the page is there.
    bool readmeKeptFromMoving() const { return moveRefused_; }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

  private:
    bool acceptReadmeNavigation(const QUrl& url, NavigationType type);

    PageReports reports_;
    Use use_;
    PluginFileInterceptor* interceptor_;
    QUrl readmeUrl_;
    // The readme the application handed over is on its way in; no link was followed.
    bool showingReadme_ = false;
    // The page shown tried to move by itself, and that was told.
    bool moveRefused_ = false;
};
