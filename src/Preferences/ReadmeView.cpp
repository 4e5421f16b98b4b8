#include "Preferences/ReadmeView.h"

ReadmeView::ReadmeView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &ReadmeView::follow);
}

void ReadmeView::showDocument(const ReadmeDocument& document) {
    std::shared_ptr<ReadmeTextDocument> page =
        document.typesetPage ? document.typesetPage : ReadmeTextDocument::typeset(document);
    // The page shown before goes only once it is no longer the view's document.
    setDocument(page.get());
    shown_ = std::move(page);
}

void ReadmeView::clearDocument() {
    std::shared_ptr<ReadmeTextDocument> empty = ReadmeTextDocument::make(QString());
    setDocument(empty.get());
    shown_ = std::move(empty);
}

QString ReadmeView::folder() const { return shown_ ? shown_->folder() : QString(); }

QVariant ReadmeView::loadResource(int type, const QUrl& name) {
    return ReadmeTextDocument::loadInside(folder(), type, name);
}

void ReadmeView::follow(const QUrl& link) {
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl url = folder().isEmpty() ? link : QUrl::fromLocalFile(folder() + QLatin1Char('/')).resolved(link);
    switch (readmeNavigation(url, folder())) {
        case ReadmeNavigation::openInBrowser:
            if (openUrl) openUrl(url);
            break;
        case ReadmeNavigation::loadInPlace:
            if (url.scheme() == QLatin1String("about")) {
                setHtml(QString());
            } else {
                setSource(url);
            }
            break;
        case ReadmeNavigation::cancel: break;
    }
}
