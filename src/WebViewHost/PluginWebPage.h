#pragma once
// The web engine page behind a web popover: navigates to http, https and file
// addresses only, lets file requests through only inside the plugin's folder
// (Plugin/WebPage/WebPageAccess decides both; each refusal is reported), and
// offers no alerts, pickers, new windows or permissions: a popover has
// nowhere to show them.
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <optional>

// Where the page's refusals go: the application logs them.
struct PageRefusals {
    std::function<void(const QUrl& request)> blocked;
    std::function<void(const QUrl& navigation)> refused;
};

class PluginFileInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // The folder of the local page being shown; none for a remote page.
    std::optional<QString> pluginFolder;
    std::function<void(const QUrl& request)> blocked;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

class PluginWebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    PluginWebPage(const PageRefusals& refusals, QObject* parent);
    PluginFileInterceptor& interceptor() { return *interceptor_; }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

  private:
    std::function<void(const QUrl& navigation)> refused_;
    PluginFileInterceptor* interceptor_;
};
