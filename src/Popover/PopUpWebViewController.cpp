/*
 * Takes a plugin's web content through to a shown page. load() checks the content, stores it in
 * viewModel, has the widgets made if needed and queues realLoad(), which colours the page, makes
 * the web view once and gives it the address. From there the web view's callbacks drive
 * viewModel.state, and the subscription made in viewDidLoad() turns each state into the toolbar's
 * spinner, refresh and history buttons. A finished load also asks the page for its background,
 * which returns through viewModel.autoBackgroundColor. There is no web view before the first
 * realLoad(), so the button handlers test for it.
 */
#include "Popover/PopUpWebViewController.h"

#include <QCursor>
#include <QResizeEvent>

#include "DataModel/WPlugin.h"
#include "Extension/HexColor.h"
#include "Popover/PopUpToolBarView.h"
#include "Popover/VxPopUpViewModel.h"
#include "Popover/WebPageView.h"
#include "Popover/WebPageViewMaker.h"
#include "UI/FitToSuperview.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

// The computed style gives a resolved colour, so a named or hex colour in the page's CSS also
// arrives as rgb(...) or rgba(...), the form backgroundColorFromComputedStyle() takes apart.
const char* const kBackgroundProbe =
    R"(window.getComputedStyle(document.getElementsByTagName("body")[0]).getPropertyValue("background-color"))";

// Replaces the colour's own alpha instead of multiplying it, held to 0 to 1: 1.7 becomes 1.0 and
// -0.2 becomes 0.0. No colour stays no colour, so each caller picks its own fallback.
std::optional<QColor> withAlpha(const std::optional<QColor>& color, double alpha) {
    if (!color) return std::nullopt;
    QColor result = *color;
    result.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

}  // namespace

// The base takes the moved services first, so `actions` has to be read from services_ and not from
// the parameter. It is a copy: replacing one of its functions affects this page alone.
PopUpWebViewController::PopUpWebViewController(std::shared_ptr<const PopoverServices> services, QObject* parent)
    : PopUpBaseViewController(std::move(services), parent), actions(services_->webPageActions) {
    // popup() returns at once, unlike exec(), so the menu has to outlive this call; its entries
    // act later through their triggered signals.
    popUpMenu = [](QMenu* menu) { menu->popup(QCursor::pos()); };
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(kLoadTimeoutMs);
    // The timer only stops the view and leaves the state alone. The change to failed comes from
    // didFinish(), once the view reports the stopped load.
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        logWarning(QStringLiteral("The web page did not load in time."));
        if (webView_ != nullptr) webView_->stop();
    });
}

// The bindings reach into this page's members: they end before the members go.
PopUpWebViewController::~PopUpWebViewController() { disposeBag_.dispose(); }

PopUpToolBarView* PopUpWebViewController::toolbarView() const { return toolbarView_; }
WebPageView* PopUpWebViewController::webView() const { return webView_; }

QWidget* PopUpWebViewController::loadView() {
    QWidget* root = PopUpBaseViewController::loadView();
    root->resize(kDefaultSize);
    containerView_ = new QWidget(root);
    toolbarView_ = new PopUpToolBarView(services_->appearance, root);
    // Installed after both children are made, because layoutViews() uses them on every resize the
    // filter sees.
    root->installEventFilter(this);
    return root;
}

void PopUpWebViewController::viewDidLoad() {
    PopUpBaseViewController::viewDidLoad();
    toolbarView_->setup();
    toolbarView_->backButton()->show();
    toolbarView_->forwardButton()->show();
    connect(toolbarView_->refreshButton(), &QAbstractButton::clicked, this, [this] { onReloadButtonClicked(); });
    connect(toolbarView_->backButton(), &QAbstractButton::clicked, this, [this] { onWebViewBackButtonClicked(); });
    connect(toolbarView_->forwardButton(), &QAbstractButton::clicked, this,
            [this] { onWebViewForwardButtonClicked(); });
    connect(toolbarView_->moreButton(), &QAbstractButton::clicked, this, [this] { onMoreButtonClicked(); });

    // The spinner and the refresh button trade places: one shows while loading, the other in every
    // other state. The subscription captures this page, so it goes into disposeBag_, which the
    // destructor empties first.
    disposeBag_.add(viewModel.state.asObservable().subscribe([this](WebViewState state) {
        const bool loading = state == WebViewState::loading;
        PopUpLoadingIndicator* indicator = toolbarView_->loadingIndicator();
        indicator->setVisible(loading);
        loading ? indicator->startAnimation() : indicator->stopAnimation();
        toolbarView_->refreshButton()->setVisible(!loading);
        updateHistoryButtons();
    }));
    // The relay starts out without a colour; skip(1) passes over that starting value, leaving what
    // the probe finds.
    disposeBag_.add(viewModel.autoBackgroundColor.asObservable().skip(1).subscribe(
        [this](const std::optional<QColor>& color) { applyAutoBackgroundColor(color); }));
    // Only the first content decides: later content keeps the page's toolbar.
    if (viewModel.hideToolBar) toolbarView_->hide();
    // Comes after the choice to hide the toolbar, since the toolbar's share of the height depends
    // on it.
    layoutViews();
}

void PopUpWebViewController::load(const SurfaceData::PopOver& popover) {
    if (!popover.webViewData || popover.plugin == nullptr) {
        logError(QStringLiteral("Invalid web view data."));
        return;
    }
    const SurfaceData::PopOverWebViewData& data = *popover.webViewData;
    const WPlugin& plugin = *popover.plugin;
    viewModel.pluginIdentifier = plugin.identifier;
    viewModel.category = plugin.resolvedCategory();
    viewModel.pluginName = plugin.name;
    viewModel.pluginFolder = plugin.folder;
    // Needs pluginFolder from the line above, because a local path is resolved against it. A
    // refused address leaves viewModel.url empty and queues no load.
    if (!viewModel.updateURL(data.url)) {
        logError(QStringLiteral("Invalid web view URL: ") + loggableURL(QUrl(data.url)));
        return;
    }
    viewModel.preferSize = QSizeF(data.width, data.height);
    // Read before view() is called, as that call makes the widgets. The fields below are filled
    // first because viewDidLoad() already reads hideToolBar.
    const bool firstContent = !isViewLoaded();
    viewModel.hideToolBar = data.hideStatusBar;
    viewModel.backgroundColor = colorFromHex(data.backgroundColor, 1.0F);
    viewModel.backgroundAlpha = data.backgroundAlpha;
    viewModel.foregroundColor = colorFromHex(data.foregroundColor, 1.0F);
    viewModel.foregroundAlpha = data.foregroundAlpha;
    if (firstContent) view();
    if (!webViewMade_) {
        // The asked size counts only until the web view exists; later content does not resize the
        // page. A size of 0 by 0 gives nothing and leaves kDefaultSize, 360 by 480. Only the width
        // gets a maximum.
        if (const std::optional<QSize> size = PopUpWebViewModel::pageSize(viewModel.preferSize)) {
            view()->resize(*size);
            view()->setMaximumWidth(size->width());
        }
    }
    // Two calls of load() in one turn queue two runs of realLoad(), and both read the newest
    // viewModel.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self != nullptr) self->realLoad();
    });
}

void PopUpWebViewController::realLoad() {
    const std::optional<QColor> background = viewModel.backgroundColor;
    // Without a plugin colour the ground is opaque white, and backgroundAlpha has no effect.
    bgMaskView()->setBackgroundColor(VxColor(withAlpha(background, viewModel.backgroundAlpha).value_or(Qt::white)));
    // No colour counts as light, to match the white ground. The choice is made from the plain
    // colour, without the plugin's alpha.
    toolbarView_->applyAppearance(!background || PopUpWebViewModel::highContrastStyleToUseOnColor(*background));
    if (const auto tint = withAlpha(viewModel.foregroundColor, viewModel.foregroundAlpha)) {
        toolbarView_->applyTint(*tint);
    }
    viewModel.state.accept(WebViewState::standby);
    makeWebView();
    // load() has checked the address, but another load() before this turn may have been given a
    // bad one and emptied url again.
    if (!viewModel.url) {
        logError(QStringLiteral("Invalid url."));
        return;
    }
    if (webView_ == nullptr) return;
    const WebViewURL& url = *viewModel.url;
    if (url.isRemoteURL) {
        logInfo(QStringLiteral("Will load remote url."));
        logVerbose(QStringLiteral("Will load remote url: ") + loggableURL(url.url));
        toolbarView_->label()->setText(url.string);
    } else {
        logInfo(QStringLiteral("Will load local url."));
        logVerbose(QStringLiteral("Will load local url: ") + loggableURL(url.url));
    }
    // The folder is set for local pages only; a remote address comes with none.
    webView_->load(url.url, url.folder);
}

void PopUpWebViewController::makeWebView() {
    // The flag is tested, not webView_: a view that was destroyed is not made again, and
    // realLoad() then stops at its null check.
    if (webViewMade_) return;
    webViewMade_ = true;
    webView_ = services_->webViews->makeView(containerView_);
    fitToSuperview(webView_);
    webView_->show();
    // Set before realLoad() starts the first load, so that its start is not missed.
    webView_->loadStarted = [this](const QUrl& url) { didStartProvisionalNavigation(url); };
    webView_->urlChanged = [this](const QUrl& url) { didCommit(url); };
    webView_->loadFinished = [this](bool ok) { didFinish(ok); };
}

void PopUpWebViewController::didStartProvisionalNavigation(const QUrl& url) {
    logDebug(QStringLiteral("didStartProvisionalNavigation: ") + loggableURL(url));
    // Cleared at each start, so that a failure is judged by its own load and not by the page
    // before it.
    committed_ = false;
    loadingURL_ = url;
    // Starting a running timer begins its 60 seconds anew, so a reload or a followed link gets the
    // full time.
    watchdog_.start();
    viewModel.state.accept(WebViewState::loading);
    trackEvent(VxEvent::webViewDidStart);
}

void PopUpWebViewController::didCommit(const QUrl& url) {
    logDebug(QStringLiteral("didCommit: ") + loggableURL(url));
    committed_ = true;
    trackEvent(VxEvent::webViewDidCommit);
    // RemoteWebPageView stores the new history flags before it calls urlChanged, so the buttons
    // already match the new page here.
    updateHistoryButtons();
}

void PopUpWebViewController::didFinish(bool ok) {
    // Stopped for every outcome, or the timer could later stop a page whose load has already
    // ended. A connection that breaks halfway was committed and counts as webViewDidFail; an
    // unknown host never was and takes the last branch.
    watchdog_.stop();
    const QString url = loggableURL(webView_->url());
    if (ok) {
        logDebug(QStringLiteral("didFinish: ") + url);
        viewModel.state.accept(WebViewState::finished);
        trackEvent(VxEvent::webViewDidFinish);
        probeBackgroundColor();
    } else if (committed_) {
        logDebug(QStringLiteral("didFail: ") + url);
        viewModel.state.accept(WebViewState::failed);
        trackEvent(VxEvent::webViewDidFail);
    } else {
        // Nothing was shown: the address is the one asked for, not the previous page's.
        logDebug(QStringLiteral("didFailProvisionalNavigation: ") + loggableURL(loadingURL_));
        viewModel.state.accept(WebViewState::failed);
        trackEvent(VxEvent::webViewDidFailProvisionalNavigation);
    }
}

void PopUpWebViewController::probeBackgroundColor() {
    // The reply comes later, when this page may be gone. A reply without a usable colour leaves
    // the relay, and so the present background, as it was.
    webView_->runJavaScript(QString::fromLatin1(kBackgroundProbe), [self = QPointer(this)](const QVariant& reply) {
        if (self == nullptr) return;
        if (const auto color = PopUpWebViewModel::backgroundColorFromComputedStyle(reply)) {
            self->viewModel.autoBackgroundColor.accept(color);
        }
    });
}

// The page's own background counts only where the plugin chose none.
void PopUpWebViewController::applyAutoBackgroundColor(const std::optional<QColor>& color) {
    if (!color || viewModel.backgroundColor) return;
    bgMaskView()->setBackgroundColor(VxColor(*color));
    // With a foreground colour from the plugin, realLoad() has already tinted the toolbar, and
    // that choice stands.
    if (!viewModel.foregroundColor) {
        toolbarView_->applyAppearance(PopUpWebViewModel::highContrastStyleToUseOnColor(*color));
    }
}

void PopUpWebViewController::updateHistoryButtons() {
    if (webView_ == nullptr) return;
    toolbarView_->backButton()->setEnabled(webView_->canGoBack());
    toolbarView_->forwardButton()->setEnabled(webView_->canGoForward());
}

void PopUpWebViewController::onReloadButtonClicked() {
    logInfo(QStringLiteral("onReloadButtonClicked sender:VxImageButton"));
    trackEvent(VxEvent::webViewReload, {{QStringLiteral("from"), QStringLiteral("VxImageButton")}});
    // Reloads the page the view is at, which after followed links need not be viewModel.url.
    if (webView_ != nullptr) webView_->reload();
}

void PopUpWebViewController::onWebViewBackButtonClicked() {
    logInfo(QStringLiteral("onWebViewBackButtonClicked sender:VxImageButton"));
    if (webView_ != nullptr) webView_->back();
}

void PopUpWebViewController::onWebViewForwardButtonClicked() {
    logInfo(QStringLiteral("onWebViewForwardButtonClicked sender:VxImageButton"));
    if (webView_ != nullptr) webView_->forward();
}

void PopUpWebViewController::onMoreButtonClicked() {
    trackEvent(VxEvent::webViewMoreMenu);
    QMenu* menu = makeMoreMenu(viewModel.pluginIdentifier);
    // Goes by the address the plugin gave, whereas the two entries act on the address the view is
    // at when they are chosen.
    if (viewModel.url && viewModel.url->isRemoteURL) {
        const QList<QAction*> existing = menu->actions();
        // The link entries follow the plugin's first entry: A, B, C becomes A, separator, copy,
        // open, B, C. With fewer than two entries `before` is null, and Qt appends them at the
        // end.
        QAction* before = existing.size() > 1 ? existing[1] : nullptr;
        auto* copy = new QAction(qtTrId("Menu-CopyLinkAddress"), menu);
        connect(copy, &QAction::triggered, this, [this] { copyLinkAddress(); });
        auto* open = new QAction(qtTrId("Menu-OpenInDefaultBrowser"), menu);
        connect(open, &QAction::triggered, this, [this] { openInBrowser(); });
        menu->insertSeparator(before);
        menu->insertActions(before, {copy, open});
    }
    popUpMenu(menu);
}

void PopUpWebViewController::openInBrowser() {
    const QUrl url = webView_ != nullptr ? webView_->url() : QUrl();
    const QString scheme = url.scheme();
    // Only web addresses go to the browser; a file page stays inside the popover.
    const bool opened = (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && actions.openURL(url);
    const QString result = opened ? QStringLiteral("true") : QStringLiteral("false");
    logInfo(QStringLiteral("Open in browser result: ") + result);
    trackEvent(VxEvent::webViewOpenInBrower, {{QStringLiteral("result"), result}});
}

void PopUpWebViewController::copyLinkAddress() {
    const QUrl url = webView_ != nullptr ? webView_->url() : QUrl();
    const bool copied = !url.isEmpty();
    // The encoded form keeps a space as %20, so the link stays in one piece where it is pasted.
    if (copied) actions.copyText(url.toString(QUrl::FullyEncoded));
    const QString result = copied ? QStringLiteral("true") : QStringLiteral("false");
    logInfo(QStringLiteral("Copy link result: ") + result);
    trackEvent(VxEvent::webViewCopyLink, {{QStringLiteral("result"), result}});
    actions.showToast(qtTrId(copied ? "Copy-Sucess" : "Copy-Failed"));
}

bool PopUpWebViewController::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on to the base, so the resize itself goes ahead as usual.
    if (watched == view() && event->type() == QEvent::Resize) layoutViews();
    return PopUpBaseViewController::eventFilter(watched, event);
}

void PopUpWebViewController::layoutViews() {
    const QRect area = view()->rect();
    // isHidden() tells of an explicit hide(). isVisible() would also be false before the window is
    // shown, and the toolbar would get no height.
    const int toolbar = toolbarView_->isHidden() ? 0 : int(VxPopUpViewModel::kToolbarHeight);
    containerView_->setGeometry(0, 0, area.width(), area.height() - toolbar);
    toolbarView_->setGeometry(0, area.height() - toolbar, area.width(), toolbar);
}
