#include "Preferences/ReadmeTextDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTextBlock>

#include "Plugin/PluginSandbox.h"
#include "Util/PluginFile.h"

namespace {

QString styleSheet() {
    QFile file(QStringLiteral(":/readme/style.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

std::shared_ptr<ReadmeTextDocument> ReadmeTextDocument::typeset(const ReadmeDocument& document) {
    std::shared_ptr<ReadmeTextDocument> page = make(document.folder, document.identifier);
    page->setHtml(document.page(styleSheet()));
    page->addPictures();
    page->moveToThread(QCoreApplication::instance()->thread());
    return page;
}

std::shared_ptr<ReadmeTextDocument> ReadmeTextDocument::make(const QString& folder, const QString& identifier) {
    return {new ReadmeTextDocument(folder, identifier), [](ReadmeTextDocument* page) { page->deleteLater(); }};
}

void ReadmeTextDocument::addPictures() {
    QSet<QString> added;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (added.contains(name)) continue;
            added.insert(name);
            const QUrl url = baseUrl().resolved(QUrl(name));
            const QVariant bytes = loadResource(ImageResource, url);
            // A picture that cannot be had is added as none, so that nothing reads it later.
            addResource(ImageResource, url, bytes.isValid() ? QImage::fromData(bytes.toByteArray()) : QImage());
        }
    }
}

QVariant ReadmeTextDocument::loadResource(int type, const QUrl& name) {
    return loadInside(folder_, type, name, identifier_);
}

QVariant ReadmeTextDocument::loadInside(const QString& folder, int type, const QUrl& name, const QString& identifier) {
    const QVariant refused;
    if (folder.isEmpty()) return refused;
    const QUrl url = QUrl::fromLocalFile(folder + QLatin1Char('/')).resolved(name);
    if (!url.isLocalFile() || readmeNavigation(url, folder) != ReadmeNavigation::loadInPlace) return refused;
    const std::optional<QString> path = PluginSandbox::resolve(url.toLocalFile(), folder);
    if (!path) return refused;
    const bool picture = type == QTextDocument::ImageResource;
    const std::optional<QByteArray> bytes =
        readPluginFile(*path, picture ? PluginFileKind::picture : PluginFileKind::readme, identifier);
    if (!bytes) return refused;
    if (picture) return *bytes;
    return QString::fromUtf8(*bytes);
}
