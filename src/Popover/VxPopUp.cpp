/*
 * Runs one plugin's popover from its page to its closing. An opener installs a list, tabs, web or
 * ready-made page, then shows the window at a point or beside a rectangle; content updates and
 * page resizes come back here while it lives. Both ways of opening end in place(), which runs
 * again when a visible window's page changes size. Closing sets a flag at once but gives up a web
 * page one event loop turn later. The web page is shared with a cache, so it is detached from the
 * window before this popup lets go of it.
 */
#include "Popover/VxPopUp.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "Popover/PopUpViewController.h"
#include "Popover/PopUpWebViewController.h"
#include "Popover/VxPopUpView.h"
#include "Popover/VxPopUpWindow.h"
#include "Popover/WebViewCacheService.h"
#include "UI/ScreenFit.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

using SurfaceData::PopoverType;

namespace {
// Between the point the popover opens at and its edge.
constexpr int kAnchorGap = 4;
}  // namespace

VxPopUp::VxPopUp(QString pluginIdentifier, std::shared_ptr<const PopoverServices> services, Style style,
                 QObject* parent)
    : QObject(parent),
      pluginIdentifier_(std::move(pluginIdentifier)),
      services_(std::move(services)),
      window_(std::make_unique<VxPopUpWindow>(style == Style::transient ? VxPopUpWindow::Kind::popup
                                                                        : VxPopUpWindow::Kind::besideWindow)) {
    window_->willClose = [this] { post(VxAppNotification::popoverWillClose); };
    window_->pressedOutside = [this] { sincePressOutside_.start(); };
    // Guards the deferred release and the update subscription, whose lambdas can be called after
    // this popup is destroyed.
    const QPointer<VxPopUp> self(this);
    window_->didClose = [this, self] {
        post(VxAppNotification::popoverClose);
        closed_ = true;
        // A closed popup is never shown again: its web page is left to the cache alone, so
        // that a page the cache drops goes (and its web engine with the last one). Later:
        // the window is still hiding its content.
        QTimer::singleShot(0, this, [self] {
            if (self != nullptr) self->releaseWebPage();
        });
    };
    disposeBag_.add(services_->popoverUpdated.observeOnMain().subscribe([self](const QString& identifier) {
        if (self != nullptr) self->reloadOnPopoverUpdate(identifier);
    }));
}

VxPopUp::~VxPopUp() {
    // Updates stop first, so none can reach a popup that is half torn down. The window's callbacks
    // are cleared next because they capture this object and the window is destroyed only after
    // this body.
    disposeBag_.dispose();
    // Gone without being closed (its opener dropped it): nothing is announced any more.
    window_->willClose = nullptr;
    window_->didClose = nullptr;
    window_->pressedOutside = nullptr;
    releaseWebPage();
}

// A cached web page outlives this popup: its view leaves with the page, not with the window.
void VxPopUp::releaseWebPage() {
    // Does nothing for a list page, whose view goes with the window, or once page_ is empty. The
    // destructor can therefore call this after a close has already done so, and the cache is told
    // only once.
    if (qobject_cast<PopUpWebViewController*>(page_.get()) == nullptr) return;
    QWidget* view = window_->content();
    window_->takeContent();
    // The next popup to show the page takes its size from it: the page's own, not this window's.
    if (view != nullptr && pageSize_.isValid()) view->resize(pageSize_);
    page_.reset();
    services_->webPages->release(pluginIdentifier_);
}

QWidget* VxPopUp::window() const { return window_.get(); }

bool VxPopUp::closedByPressWithin(qint64 milliseconds) const {
    // The timer is valid only after a press outside, so closing by other means gives false. With a
    // limit of 200, a press 150 ms ago gives true and one 250 ms ago gives false.
    return closed_ && sincePressOutside_.isValid() && !sincePressOutside_.hasExpired(milliseconds);
}

std::optional<QDateTime> VxPopUp::lastUpdatedDate(const SurfaceData::PopOver& popover) {
    // The time is in seconds since the epoch, with fractions: 1.5 becomes 1500 ms. Zero or less
    // means it was never set.
    if (popover.lastUpdatedTime <= 0) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(popover.lastUpdatedTime * 1000));
}

void VxPopUp::load(const QList<SurfaceData::PopOverItem>& popovers, const std::optional<QDateTime>& lastUpdatedTime) {
    logDebug(QStringLiteral("load list"));
    installListPage(popovers, lastUpdatedTime);
}

void VxPopUp::load(const QList<SurfaceData::PopOverTab>& tabs, const std::optional<QDateTime>& lastUpdatedTime) {
    logDebug(QStringLiteral("load tabs"));
    installListPage(tabs, lastUpdatedTime);
}

template <typename Content>
void VxPopUp::installListPage(const Content& content, const std::optional<QDateTime>& lastUpdatedTime) {
    auto page = std::make_shared<PopUpViewController>(services_);
    // Set before the content is loaded, so a size the page asks for while loading already reaches
    // resizePopover().
    page->delegate = this;
    page->additionalMenuItems = additionalMenuItems;
    window_->setContent(page->view());
    page->pluginIdentifier = pluginIdentifier_;
    // Taken before the move empties `page`; load() then runs with page_ already pointing at the
    // new page.
    PopUpViewController* installed = page.get();
    page_ = std::move(page);
    installed->load(content, lastUpdatedTime);
}

void VxPopUp::loadWebView(const SurfaceData::PopOver& popover, bool shouldShowPluginOptions) {
    shouldShowPluginOptions_ = shouldShowPluginOptions;
    WebViewCacheService& cache = *services_->webPages;
    std::shared_ptr<PopUpWebViewController> page = cache.page(pluginIdentifier_);
    const bool made = page == nullptr;
    if (made) {
        page = std::make_shared<PopUpWebViewController>(services_);
        cache.store(pluginIdentifier_, page);
    }
    // Set on a cached page too, since an earlier popup may have left other menu entries and
    // options on it.
    page->additionalMenuItems = additionalMenuItems;
    page->pluginIdentifier = pluginIdentifier_;
    page->viewModel.shouldShowPluginOptions = shouldShowPluginOptions;
    // A cached page keeps what it shows; only a new one is given the content (which sizes it).
    if (made) page->load(popover);
    window_->setContent(page->view());
    page_ = std::move(page);
}

void VxPopUp::setPage(std::shared_ptr<PopUpBaseViewController> page) {
    window_->setContent(page->view());
    page->pluginIdentifier = pluginIdentifier_;
    page_ = std::move(page);
}

void VxPopUp::show(const QPoint& anchor) {
    // One anchor is set and the other cleared, so place() follows the latest call to show().
    anchor_ = anchor;
    beside_.reset();
    showWindow();
}

void VxPopUp::show(const QRect& anchor, Qt::Edge edge, const QRect& keepClear) {
    anchor_.reset();
    beside_ = Beside{anchor, keepClear.isNull() ? anchor : keepClear, edge};
    showWindow();
}

void VxPopUp::showWindow() {
    post(VxAppNotification::popoverWillShow);
    // Placed before it is shown, so the window does not appear elsewhere first and then jump.
    place();
    window_->show();
    window_->raise();
    post(VxAppNotification::popoverShow);
}

void VxPopUp::close(double afterSeconds) {
    if (afterSeconds == 0) {
        window_->close();
        return;
    }
    const QPointer<VxPopUp> self(this);
    // The pointer is checked when the time is up, not when the close is asked for: close(0.5)
    // looks after 500 ms. If the pointer is in the page then, this request is dropped and not
    // tried again.
    QTimer::singleShot(int(afterSeconds * 1000), this, [self] {
        if (self == nullptr) return;
        const auto* view = self->page_ != nullptr ? self->page_->popUpView() : nullptr;
        if (view != nullptr && view->isMouseIn.value()) return;
        self->window_->close();
    });
}

void VxPopUp::resizePopover(const QSize& size) {
    pageSize_ = size;
    window_->resize(size);
    // A hidden window needs no placing here, because showWindow() does it.
    if (window_->isVisible()) place();
    // The callback is taken out before it runs, so a resize it causes cannot run it again, and it
    // may set a new one.
    if (const auto ready = std::exchange(doAfterSizeReady, nullptr)) ready();
}

void VxPopUp::reloadOnPopoverUpdate(const QString& identifier) {
    if (identifier != pluginIdentifier_) return;
    const std::optional<SurfaceData::PopOver> popover = services_->content(identifier);
    if (!popover) {
        logError(QStringLiteral("No popover for: ") + identifier);
        return;
    }
    if (page_ == nullptr) return;
    // Null for a web page or another page the opener made. New list or tabs content cannot go into
    // such a page, so the popover closes.
    auto* listPage = qobject_cast<PopUpViewController*>(page_.get());
    switch (popover->type) {
        case PopoverType::list:
            if (listPage == nullptr) return close();
            listPage->viewModel.update(popover->listData, lastUpdatedDate(*popover), listPage->pluginIdentifier);
            return;
        case PopoverType::tabs:
            if (listPage == nullptr) return close();
            listPage->viewModel.update(popover->tabsData, lastUpdatedDate(*popover), listPage->pluginIdentifier);
            return;
        case PopoverType::webView:
            // Only a web page takes web content; a list page stays as it is.
            if (auto* webPage = qobject_cast<PopUpWebViewController*>(page_.get())) webPage->load(*popover);
            return;
    }
}

void VxPopUp::post(const QString& name) {
    if (services_->notifications)
        VxAppNotification::PopoverVisibility{pluginIdentifier_}.post(*services_->notifications, name);
}

void VxPopUp::place() {
    if (beside_) {
        // If the page has not asked for a size yet, the window's current size stands in for it.
        if (!pageSize_.isValid()) pageSize_ = window_->size();
        window_->setGeometry(besideFrame());
        return;
    }
    if (!anchor_) return;
    const QPoint anchor = *anchor_;
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QSize size = window_->size();
    // Centred under the point: for (500, 30) and a 300 by 400 window the origin is (350, 34). If
    // the point is at y 1000 and the screen ends at 1079, 1004 + 400 is too low, so the top moves
    // to 1000 - 4 - 400 = 596.
    QPoint origin(anchor.x() - size.width() / 2, anchor.y() + kAnchorGap);
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // Above the point when the panel is at the bottom of the screen.
        if (origin.y() + size.height() > area.bottom()) origin.setY(anchor.y() - kAnchorGap - size.height());
        // On an area from 0 to 1919 a 300 wide window starts at 1620 at most. The inner max keeps
        // the upper limit from falling below the lower one when the window is wider than the
        // screen, which std::clamp does not allow; the left edge then wins.
        origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    window_->move(origin);
}

QRect VxPopUp::besideFrame() const {
    QScreen* screen = QGuiApplication::screenAt(beside_->anchor.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    // QRect::right() is the last column inside, so + 1 puts the window directly next to the
    // anchor.
    if (screen == nullptr) return {QPoint(beside_->anchor.right() + 1, beside_->anchor.top()), pageSize_};
    // Works from the page's size, not the window's, so a window narrowed earlier gets its width
    // back once there is room. Needs beside_ to be set, which place() checks.
    return placeBesideWithoutCovering(pageSize_, beside_->anchor, beside_->keepClear, beside_->edge,
                                      screen->availableGeometry());
}
