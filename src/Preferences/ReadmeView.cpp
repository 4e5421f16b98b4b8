/*
 * Shows one readme document at a time in a web view that is made on demand. showDocument keeps the
 * document, has page() supply a working web view and hands it the HTML; the web view's callbacks
 * then come back through settle, which reports the outcome, and follow, which sorts links. shown_
 * outlives the web view, so showAgain and a palette change can hand the same document over again.
 * waiting_ tells an expected load from a stray one, and away_ holds pages back between letGo and
 * showAgain.
 */
#include "Preferences/ReadmeView.h"

#include "Popover/RemoteWebPageView.h"
#include "Popover/UnavailableWebPageView.h"
#include "Util/Log.h"

ReadmeView::ReadmeView(PageMaker makePage, QWidget* parent) : QWidget(parent), makePage_(std::move(makePage)) {}

WebPageView* ReadmeView::page() {
    // A view whose helper ended stays empty: the next page goes to a new helper.
    const auto* remote = dynamic_cast<RemoteWebPageView*>(page_);
    // A RemoteWebPageView that has an unavailableView is replaced here; a view of another type is
    // kept.
    if (page_ != nullptr && (remote == nullptr || remote->unavailableView() == nullptr)) return page_;
    WebPageView* made = makePage_(this);
    // page_ points at the new view before the old one is deleted, so it is not left dangling
    // during the delete.
    delete std::exchange(page_, made);
    page_->setGeometry(rect());
    page_->show();
    page_->loadFinished = [this](bool ok) {
        if (ok) settle(std::nullopt);
    };
    page_->pageEnded = [this](const QString& reason) { settle(reason); };
    page_->linkFollowed = [this](const QUrl& link) { follow(link); };
    return page_;
}

void ReadmeView::showDocument(const ReadmeDocument& document) {
    shown_ = document;
    if (away_) return;
    WebPageView* view = page();
    waiting_ = true;
    view->show();
    shownText_ = palette().color(QPalette::WindowText);
    shownBackground_ = palette().color(QPalette::Window);
    view->showHtml(document.page(palette()), document.source, document.folder);
    // Where no page can be shown, the view says so in its place: nothing more is coming.
    if (dynamic_cast<UnavailableWebPageView*>(view) != nullptr) {
        // Cleared before the callback runs, so a later loadFinished does not report the same page
        // again.
        waiting_ = false;
        if (settled) settled(std::nullopt);
    }
}

void ReadmeView::clearDocument() {
    shown_ = {};
    waiting_ = false;
    // Hidden at once: the page before stays in the view until the blank one has come.
    if (page_ == nullptr) return;
    page_->hide();
    page_->showHtml(QString(), QUrl(QStringLiteral("about:blank")), QString());
}

void ReadmeView::letGo() {
    away_ = true;
    waiting_ = false;
    delete std::exchange(page_, nullptr);
}

void ReadmeView::showAgain() {
    // away_ has to be false before showDocument runs, which otherwise stores the document and
    // returns.
    if (!std::exchange(away_, false) || shown_.source.isEmpty()) return;
    showDocument(shown_);
}

void ReadmeView::settle(const std::optional<QString>& failure) {
    // Success counts once per page handed over, so the blank page of clearDocument stays
    // unreported. A failure passes even when waiting_ is false, as when a page ends after it was
    // shown.
    if (!std::exchange(waiting_, false) && !failure) return;
    if (!failure) logInfo(QStringLiteral("Readme page shown: ") + shown_.source.fileName());
    if (failure && !shown_.identifier.isEmpty()) {
        pluginWarning(QStringLiteral("The readme page %1 was not shown: %2").arg(shown_.source.toString(), *failure),
                      shown_.identifier);
    }
    if (settled) settled(failure);
}

void ReadmeView::follow(const QUrl& url) {
    // After clearDocument there is no folder to judge a link against, so links are dropped.
    if (shown_.folder.isEmpty()) return;
    switch (readmeNavigation(url, shown_.folder)) {
        case ReadmeNavigation::openInBrowser:
            if (openUrl) openUrl(url);
            break;
        case ReadmeNavigation::loadInPlace:
            if (url.scheme() == QLatin1String("about")) {
                clearDocument();
            } else if (openPage) {
                openPage(url);
            }
            break;
        case ReadmeNavigation::cancel: break;
    }
}

void ReadmeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (page_ != nullptr) page_->setGeometry(rect());
}

void ReadmeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || page_ == nullptr || shown_.source.isEmpty()) return;
    // A palette change that leaves both colours alone does not reload the page.
    if (palette().color(QPalette::WindowText) != shownText_ || palette().color(QPalette::Window) != shownBackground_) {
        showDocument(shown_);
    }
}
