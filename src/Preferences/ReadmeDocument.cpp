/*
 * Turns a plugin's readme, or a page it links to, into an HTML fragment, and wraps that fragment
 * in the pane's style and colours. Both loaders read through readPage and end in bounded, which
 * measures the whole page before the document is handed out. A failure comes back as the VxError
 * side of the variant, and the value for a missing file is told from the rest by comparison.
 * readmeNavigation decides what a link may do, and loadPage applies that decision before it opens
 * a file.
 */
#include "Preferences/ReadmeDocument.h"

#include <cmark.h>

#include <QFileInfo>
#include <memory>

#include "Plugin/PluginSandbox.h"
#include "Plugin/WebPage/WebPageAccess.h"
#include "UI/AppearancePalette.h"
#include "Util/Charset.h"
#include "Util/Log.h"
#include "Util/PluginFile.h"

namespace {

VxError cannotShow(const QString& why) { return VxError::app(why); }

// The page's file, read within the readme limit; the reason when it is there but refused.
std::variant<QByteArray, VxError> readPage(const QString& path, const QString& identifier) {
    // Starting from missing means that a read which fails without setting a reason counts as no
    // file at all.
    FileRefusal refusal = FileRefusal::missing;
    std::optional<QByteArray> bytes = readPluginFile(path, PluginFileKind::readme, identifier, &refusal);
    if (bytes) return std::move(*bytes);
    switch (refusal) {
        case FileRefusal::missing: return ReadmeDocument::missing();
        case FileRefusal::notRegular: return cannotShow(QStringLiteral("it is not a regular file."));
        case FileRefusal::tooLarge:
            return cannotShow(
                QStringLiteral("it is larger than %1 MiB.").arg(pluginFileLimit(PluginFileKind::readme) / kMiB));
        case FileRefusal::unreadable: break;
    }
    return cannotShow(QStringLiteral("it could not be read."));
}

std::optional<QString> markdownToHtml(const QByteArray& markdown) {
    // cmark allocates the HTML with malloc and leaves it to the caller, hence free as the deleter.
    const std::unique_ptr<char, decltype(&free)> html(
        cmark_markdown_to_html(markdown.constData(), size_t(markdown.size()), CMARK_OPT_DEFAULT), &free);
    if (!html) return std::nullopt;
    return QString::fromUtf8(html.get());
}

// The page, unless its HTML, with what `page()` adds, is longer than the web engine shows.
std::variant<ReadmeDocument, VxError> bounded(ReadmeDocument document, const QString& path) {
    // The pane's palette is not known here, so default colours take its place; a colour name is
    // seven characters long whichever colour it is.
    if (!readmePageFits(document.page(QColor()))) {
        const QString refusal = readmePageTooLarge();
        pluginWarning(QStringLiteral("Refused the readme page %1: %2").arg(path, refusal), document.identifier);
        return cannotShow(refusal);
    }
    return document;
}

}  // namespace

VxError ReadmeDocument::missing() { return VxError::app(QStringLiteral("Failed to read md file.")); }

// Works by equality with a newly made error, so missing() must give an equal value on each call;
// loadPage relies on this to change the message.
bool ReadmeDocument::isMissing(const VxError& error) { return error == missing(); }

std::variant<ReadmeDocument, VxError> ReadmeDocument::load(const WPlugin& plugin) {
    const std::optional<Path> file = plugin.readmeFile();
    if (!file) return missing();
    auto bytes = readPage(file->string(), plugin.identifier);
    if (auto* error = std::get_if<VxError>(&bytes)) return *error;
    const QByteArray& markdown = std::get<QByteArray>(bytes);
    // Checked before rendering because QString::fromUtf8 does not fail on bad bytes but puts
    // replacement characters in their place.
    if (!textFromUtf8(markdown)) return cannotShow(QStringLiteral("it is not UTF-8 text."));
    const std::optional<QString> html = markdownToHtml(markdown);
    if (!html) return VxError::app(QStringLiteral("Failed to parse md string to HTML."));
    return bounded({plugin.identifier, plugin.folder, *html, QUrl::fromLocalFile(file->string())}, file->string());
}

std::variant<ReadmeDocument, VxError> ReadmeDocument::loadPage(const QString& identifier, const QString& folder,
                                                               const QUrl& url) {
    const VxError noSuchPage = cannotShow(QStringLiteral("there is no such file in the plugin's folder."));
    // readmeNavigation also answers loadInPlace for about: addresses, which name no file, so
    // isLocalFile has to be asked as well.
    if (folder.isEmpty() || !url.isLocalFile() || readmeNavigation(url, folder) != ReadmeNavigation::loadInPlace) {
        return noSuchPage;
    }
    const std::optional<QString> path = PluginSandbox::resolve(url.toLocalFile(), folder);
    if (!path) return noSuchPage;
    auto bytes = readPage(*path, identifier);
    // The missing error speaks of the plugin's own readme; for a linked page it is swapped for one
    // about the folder, while other reasons pass through.
    if (auto* error = std::get_if<VxError>(&bytes)) return isMissing(*error) ? noSuchPage : *error;
    const QByteArray& content = std::get<QByteArray>(bytes);
    // Taken from the resolved path, so a query or fragment in the link plays no part:
    // guide.MD#setup gives "md" and is rendered as Markdown.
    const QString suffix = QFileInfo(*path).suffix().toLower();
    QString html;
    if (suffix == u"md" || suffix == u"markdown" || suffix == u"mkd") {
        const std::optional<QString> rendered = markdownToHtml(content);
        if (!rendered) return VxError::app(QStringLiteral("Failed to parse md string to HTML."));
        html = *rendered;
    } else {
        html = QString::fromUtf8(content);
    }
    return bounded({identifier, folder, html, url}, *path);
}

QString ReadmeDocument::page(const QPalette& pane) const {
    // The scheme gives the page's own controls (its scroll bars) the background's lightness.
    const QLatin1String scheme(isDarkPalette(pane) ? "dark" : "light");
    // The fragment is appended after the placeholders are filled, so a "%1" in the readme's own
    // text stays as written.
    return QStringLiteral(
               "<link rel=\"stylesheet\" href=\"%1\">"
               "<style>:root { color: %2; background-color: %3; color-scheme: %4; }</style>")
               .arg(QString::fromLatin1(kReadmeStyleSheet), pane.color(QPalette::WindowText).name(),
                    pane.color(QPalette::Window).name(), scheme) +
           html;
}

ReadmeNavigation readmeNavigation(const QUrl& url, const QString& pluginFolder) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return ReadmeNavigation::openInBrowser;
    if (scheme == QLatin1String("about")) return ReadmeNavigation::loadInPlace;
    if (scheme == QLatin1String("file") && url.host().isEmpty() &&
        PluginSandbox::resolve(url.toLocalFile(), pluginFolder)) {
        return ReadmeNavigation::loadInPlace;
    }
    return ReadmeNavigation::cancel;
}
