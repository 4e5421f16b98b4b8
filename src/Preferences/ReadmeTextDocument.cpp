/*
 * Builds a QTextDocument from a readme on a worker thread, with its pictures and style sheets
 * already inside, then hands it to the application's thread. While pictures_ is set, loadResource
 * reads from the plugin's folder; once typeset resets it, the same method reads nothing. The order
 * in typeset therefore matters: pictures_ before setHtml, addPictures before the reset, and the
 * move to the other thread last.
 */
#include "Preferences/ReadmeTextDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextBlock>

#include "Plugin/PluginSandbox.h"
#include "Preferences/ReadmePictures.h"
#include "Util/PluginFile.h"

namespace {

QString ownStyleSheet() {
    QFile file(QStringLiteral(":/readme/style.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

ReadmeTextDocument::ReadmeTextDocument(QString folder, QString identifier)
    : folder_(std::move(folder)), identifier_(std::move(identifier)) {}

ReadmeTextDocument::~ReadmeTextDocument() = default;

std::shared_ptr<ReadmeTextDocument> ReadmeTextDocument::typeset(const ReadmeDocument& document, Deadline deadline) {
    std::shared_ptr<ReadmeTextDocument> page = make(document.folder, document.identifier);
    page->pictures_ = std::make_unique<ReadmePictures>(document.folder, document.identifier, deadline);
    page->setBaseUrl(document.baseUrl());
    page->setHtml(document.page(ownStyleSheet()));
    page->addPictures();
    page->pictures_.reset();
    // Quit does not wait for a typeset: the application object may be gone by now.
    if (const QCoreApplication* application = QCoreApplication::instance()) page->moveToThread(application->thread());
    return page;
}

std::shared_ptr<ReadmeTextDocument> ReadmeTextDocument::make(const QString& folder, const QString& identifier) {
    // deleteLater leaves the deletion to the event loop of the thread the page lives in, so the
    // last owner may let go on another thread.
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
            addResource(ImageResource, url, pictures_->picture(url));
        }
    }
}

QVariant ReadmeTextDocument::loadResource(int type, const QUrl& name) {
    if (!pictures_) return type == ImageResource ? QVariant(ReadmePictures::standIn()) : QVariant();
    const QUrl url = baseUrl().resolved(name);
    if (type == ImageResource) return pictures_->picture(url);
    if (type == StyleSheetResource) return styleSheet(url);
    return {};
}

QString ReadmeTextDocument::styleSheet(const QUrl& url) {
    if (!url.isLocalFile() || readmeNavigation(url, folder_) != ReadmeNavigation::loadInPlace) return {};
    const std::optional<QString> path = PluginSandbox::resolve(url.toLocalFile(), folder_);
    if (!path || styleSheetsRead_.contains(*path)) return {};
    // Noted before the read, so a sheet that fails is not tried again, and a second link to the
    // same file yields empty text.
    styleSheetsRead_.insert(*path);
    const std::optional<QByteArray> bytes = readPluginFile(*path, PluginFileKind::readme, identifier_);
    // A sheet that would take the page's total past the limit is left out whole and not counted,
    // so a shorter one after it can still load.
    if (!bytes || styleSheetBytes_ + bytes->size() > pluginFileLimit(PluginFileKind::readme)) return {};
    styleSheetBytes_ += bytes->size();
    return QString::fromUtf8(*bytes);
}
