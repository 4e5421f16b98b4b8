#include "Preferences/ReadmeTextDocument.h"

#include <QCoreApplication>
#include <QFile>

#include "Plugin/PluginSandbox.h"
#include "Util/RegularFile.h"

namespace {

QString styleSheet() {
    QFile file(QStringLiteral(":/readme/style.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

std::shared_ptr<ReadmeTextDocument> ReadmeTextDocument::typeset(const ReadmeDocument& document) {
    std::shared_ptr<ReadmeTextDocument> page = make(document.folder);
    page->setHtml(document.page(styleSheet()));
    page->moveToThread(QCoreApplication::instance()->thread());
    return page;
}

std::shared_ptr<ReadmeTextDocument> ReadmeTextDocument::make(const QString& folder) {
    return {new ReadmeTextDocument(folder), [](ReadmeTextDocument* page) { page->deleteLater(); }};
}

QVariant ReadmeTextDocument::loadResource(int type, const QUrl& name) { return loadInside(folder_, type, name); }

QVariant ReadmeTextDocument::loadInside(const QString& folder, int type, const QUrl& name) {
    const QVariant refused;
    if (folder.isEmpty()) return refused;
    const QUrl url = QUrl::fromLocalFile(folder + QLatin1Char('/')).resolved(name);
    if (!url.isLocalFile() || readmeNavigation(url, folder) != ReadmeNavigation::loadInPlace) return refused;
    const std::optional<QString> path = PluginSandbox::resolve(url.toLocalFile(), folder);
    if (!path) return refused;
    const std::optional<QByteArray> bytes = readRegularFile(*path, kMaxResourceSize);
    if (!bytes) return refused;
    if (type == QTextDocument::ImageResource) return *bytes;
    return QString::fromUtf8(*bytes);
}
