#pragma once
// The web view of one plugin page (a popover's, or a readme), drawn into the application's window: a
// child of the native window the application names, so the desktop never
// sees it as a window of its own. It never takes the X keyboard focus (that
// would make the application inactive, which closes the mini window): the
// application keeps the keyboard, tells when the page has it, and sends the
// keys, which this view hands to its page as if it had the focus itself.
#include <QEvent>
#include <QWidget>
#include <functional>
#include <optional>

#include "WebViewHost/PluginWebPage.h"

class QWebEngineView;

class NoFocusWebView : public QWidget {
  public:
    NoFocusWebView(const PageReports& reports, PluginWebPage::Use use);

    // Shows the view inside `window` (a native window of the application), or
    // as a window of its own when there is none (offscreen, in tests).
    void showIn(WId window, QSize size);
    // The application's window was made anew, and took this view's window with it.
    void embedIn(WId window);
    void load(const QUrl& url, const std::optional<QString>& pluginFolder);
    // Whether the page has the keyboard: its focused field shows the caret and takes keys.
    void setKeyboard(bool hasKeyboard);
    // A key or input method event for the page; dropped while it has no keyboard.
    void deliver(QEvent& event);

    // A pointer press in the page: it asks for the keyboard.
    std::function<void()> clicked;

    QWebEngineView* engineView() const { return view_; }
    PluginWebPage* page() const { return page_; }

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void embed();
    void redrawOnce();
    void sendFocus(QEvent::Type type);

    QWebEngineView* view_;
    PluginWebPage* page_;
    QWindow* embedder_ = nullptr;
    bool redrawn_ = false;
    bool keyboard_ = false;
};
