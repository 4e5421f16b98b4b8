#include "Preferences/ReadmeDocument.h"

#include <cmark.h>

#include <memory>

#include "Plugin/PluginSandbox.h"
#include "Util/Charset.h"
#include "Util/PluginFile.h"

namespace {

VxError unreadable() { return VxError::app(QStringLiteral("Failed to read md file.")); }

}  // namespace

std::variant<ReadmeDocument, VxError> ReadmeDocument::load(const WPlugin& plugin) {
    const std::optional<Path> file = plugin.readmeFile();
    if (!file) return unreadable();
    const std::optional<QByteArray> bytes = readPluginFile(file->string(), PluginFileKind::readme, plugin.identifier);
    if (!bytes) return unreadable();
    if (!textFromUtf8(*bytes)) return unreadable();
    const std::unique_ptr<char, decltype(&free)> html(
        cmark_markdown_to_html(bytes->constData(), size_t(bytes->size()), CMARK_OPT_DEFAULT), &free);
    if (!html) return VxError::app(QStringLiteral("Failed to parse md string to HTML."));
    return ReadmeDocument{plugin.identifier, plugin.folder, QString::fromUtf8(html.get())};
}

QString ReadmeDocument::page(const QString& styleSheet) const {
    // The sheet is ours; "</" cannot end its element early because the sheet holds none.
    return QStringLiteral("<style>") + styleSheet + QStringLiteral("</style>") + html;
}

QUrl ReadmeDocument::baseUrl() const { return QUrl::fromLocalFile(folder + QLatin1Char('/')); }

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
