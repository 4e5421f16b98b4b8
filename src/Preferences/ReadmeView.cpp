#include "Preferences/ReadmeView.h"

ReadmeView::ReadmeView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &ReadmeView::follow);
}

void ReadmeView::showDocument(const ReadmeDocument& document) {
    Q_ASSERT(document.typesetPage);
    std::shared_ptr<ReadmeTextDocument> page = document.typesetPage;
    // The page shown before goes only once it is no longer the view's document.
    setDocument(page.get());
    shown_ = std::move(page);
    if (document.source.hasFragment()) scrollToAnchor(document.source.fragment());
}

void ReadmeView::clearDocument() {
    std::shared_ptr<ReadmeTextDocument> empty = ReadmeTextDocument::make(QString());
    setDocument(empty.get());
    shown_ = std::move(empty);
}

QString ReadmeView::identifier() const { return shown_ ? shown_->identifier() : QString(); }

QString ReadmeView::folder() const { return shown_ ? shown_->folder() : QString(); }

void ReadmeView::follow(const QUrl& link) {
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    // Links are as written: the view never loads a source of its own to resolve them against.
    const QUrl url = folder().isEmpty() ? link : shown_->baseUrl().resolved(link);
    switch (readmeNavigation(url, folder())) {
        case ReadmeNavigation::openInBrowser:
            if (openUrl) openUrl(url);
            break;
        case ReadmeNavigation::loadInPlace:
            if (url.scheme() == QLatin1String("about")) {
                setHtml(QString());
            } else if (openPage) {
                openPage(url);
            }
            break;
        case ReadmeNavigation::cancel: break;
    }
}
