#pragma once
// The web view of popover pages on the web engine: takes the keyboard only
// when clicked, so a popover opened beside the mini window never pulls the
// typing away from its field.
#include "Popover/WebPageViewFactory.h"

class PluginWebPage;
class QWebEngineView;

class NoFocusWebView : public WebPageView {
  public:
    NoFocusWebView(const WebPagePolicy& policy, QWidget* parent);

    void load(const QUrl& url, const std::optional<QString>& pluginFolder) override;
    void reload() override;
    void stop() override;
    void back() override;
    void forward() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QUrl url() const override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void redrawOnce();

    QWebEngineView* view_;
    PluginWebPage* page_;
    bool redrawn_ = false;
};
