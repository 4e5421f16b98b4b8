#pragma once
// The web view of one popover page, drawn into the application's window: a
// child of the native window the application names, so the desktop never
// sees it as a window of its own. It never takes the keyboard (no window
// manager hands it to a window inside another program's), so a popover opened
// beside the mini window never pulls the typing away from its field.
#include <QWidget>
#include <optional>

#include "WebViewHost/PluginWebPage.h"

class QWebEngineView;

class NoFocusWebView : public QWidget {
  public:
    explicit NoFocusWebView(const PageRefusals& refusals);

    // Shows the view inside `window` (a native window of the application), or
    // as a window of its own when there is none (offscreen, in tests).
    void showIn(WId window, QSize size);
    // The application's window was made anew, and took this view's window with it.
    void embedIn(WId window);
    void load(const QUrl& url, const std::optional<QString>& pluginFolder);

    QWebEngineView* engineView() const { return view_; }
    PluginWebPage* page() const { return page_; }

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void embed();
    void redrawOnce();

    QWebEngineView* view_;
    PluginWebPage* page_;
    QWindow* embedder_ = nullptr;
    bool redrawn_ = false;
};
