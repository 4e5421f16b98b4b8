#pragma once
// A web view whose page lives in the web view helper process: the calls go
// there as messages, what the page does comes back, and the helper draws the
// page into a native window inside this view (on X11; elsewhere, as offscreen
// in tests, it draws into a window of its own). When the helper ends, the
// view says why in place of the page. Main thread.
#include <QCborMap>
#include <QHash>
#include <QPointer>

#include "Popover/WebPageView.h"

class UnavailableWebPageView;
class WebViewHelperProcess;

class RemoteWebPageView : public WebPageView {
  public:
    RemoteWebPageView(WebViewHelperProcess* helper, WebPageUse use, QWidget* parent);
    ~RemoteWebPageView() override;

    void load(const QUrl& url, const std::optional<QString>& pluginFolder) override;
    void showHtml(const QString& html, const QUrl& pageUrl, const QString& pluginFolder) override;
    void reload() override;
    void stop() override;
    void back() override;
    void forward() override;
    bool canGoBack() const override { return canGoBack_; }
    bool canGoForward() const override { return canGoForward_; }
    QUrl url() const override { return url_; }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override;

    // From the helper: a report about this view.
    void handle(const QCborMap& message);
    // The helper ended: a load under way fails, scripts get no result, `pageEnded`
    // hears why, and the view shows it from now on.
    void helperEnded(const QString& reason);

    // Where the helper's page is shown; nothing once it has ended (tests).
    UnavailableWebPageView* unavailableView() const { return unavailable_; }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void send(QLatin1String kind, QCborMap fields = {});
    void sendKey(const QKeyEvent& event);
    void takeHistory(const QCborMap& message);

    QPointer<WebViewHelperProcess> helper_;
    qint64 id_ = 0;
    // The native window the helper draws into; none where windows are not embedded.
    QWidget* surface_ = nullptr;
    UnavailableWebPageView* unavailable_ = nullptr;
    QUrl url_;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    bool loading_ = false;
    QHash<qint64, std::function<void(const QVariant&)>> pendingScripts_;
    qint64 nextScript_ = 1;
};
