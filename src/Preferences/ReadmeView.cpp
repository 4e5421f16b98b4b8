#include "Preferences/ReadmeView.h"

#include <QFile>

#include "Plugin/PluginSandbox.h"
#include "Util/RegularFile.h"

namespace {

QString styleSheet() {
    QFile file(QStringLiteral(":/readme/style.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

ReadmeView::ReadmeView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &ReadmeView::follow);
}

void ReadmeView::showDocument(const ReadmeDocument& document) {
    folder_ = document.folder;
    setHtml(document.page(styleSheet()));
}

void ReadmeView::clearDocument() {
    folder_.clear();
    setHtml(QString());
}

QVariant ReadmeView::loadResource(int type, const QUrl& name) {
    if (folder_.isEmpty()) return {};
    const QUrl url = QUrl::fromLocalFile(folder_ + QLatin1Char('/')).resolved(name);
    if (!url.isLocalFile() || readmeNavigation(url, folder_) != ReadmeNavigation::loadInPlace) return {};
    const std::optional<QString> path = PluginSandbox::resolve(url.toLocalFile(), folder_);
    if (!path) return {};
    const std::optional<QByteArray> bytes = readRegularFile(*path, kMaxResourceSize);
    if (!bytes) return {};
    if (type == QTextDocument::ImageResource) return *bytes;
    return QString::fromUtf8(*bytes);
}

void ReadmeView::follow(const QUrl& link) {
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl url = folder_.isEmpty() ? link : QUrl::fromLocalFile(folder_ + QLatin1Char('/')).resolved(link);
    switch (readmeNavigation(url, folder_)) {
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
