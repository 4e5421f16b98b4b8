#pragma once
// The web page of a plugin popover: a remote address, or a page of the
// plugin's own folder that may read nothing outside it. The toolbar offers
// back, forward, reload and a more menu (the plugin's entries, and for remote
// pages copying the link and opening it in the browser); without colours from
// the plugin, the toolbar takes its light or dark look from the page's own
// background. Pages are kept between openings by WebViewCacheService.
// A load that fails before any response (a refused connection, an unknown
// host) commits nothing and is a provisional failure: the page stays empty
// under the toolbar's failed state, since the engine's own error pages are off.
// The page stays at the popover window's level once shown: that window is a
// tool window kept above others, and a normal level would put it behind them.
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "Plugin/SurfaceData/PopOver.h"
#include "Popover/PopUpBaseViewController.h"
#include "Popover/PopUpWebViewModel.h"

class PopUpToolBarView;
class WebPageView;

class PopUpWebViewController : public PopUpBaseViewController {
    Q_OBJECT
  public:
    static constexpr QSize kDefaultSize{360, 480};
    // A load that has not ended by then is stopped and counts as failed.
    static constexpr int kLoadTimeoutMs = 60'000;

    explicit PopUpWebViewController(std::shared_ptr<const PopoverServices> services, QObject* parent = nullptr);
    ~PopUpWebViewController() override;

    PopUpWebViewModel viewModel;
    // What the page does outside itself: the services' by default.
    WebPageActions actions;
    // Shows the more menu at the pointer; replaceable so that a test can look at it.
    std::function<void(QMenu*)> popUpMenu;

    // Takes the plugin's content; loads it one event-loop turn later.
    void load(const SurfaceData::PopOver& popover);

    void onReloadButtonClicked();
    void onWebViewBackButtonClicked();
    void onWebViewForwardButtonClicked();
    void onMoreButtonClicked();
    void openInBrowser();
    void copyLinkAddress();

    PopUpToolBarView* toolbarView() const;
    QWidget* containerView() const { return containerView_; }
    // Nothing before the first load; where web pages cannot be shown, a view that says why.
    WebPageView* webView() const;

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void realLoad();
    void makeWebView();
    void didStartProvisionalNavigation(const QUrl& url);
    void didCommit(const QUrl& url);
    void didFinish(bool ok);
    void probeBackgroundColor();
    void applyAutoBackgroundColor(const std::optional<QColor>& color);
    void updateHistoryButtons();
    void layoutViews();

    QPointer<PopUpToolBarView> toolbarView_;
    QPointer<QWidget> containerView_;
    QPointer<WebPageView> webView_;
    bool webViewMade_ = false;
    bool committed_ = false;  // the running load got its first response
    QUrl loadingURL_;         // the address the running load asked for
    QTimer watchdog_;
};
