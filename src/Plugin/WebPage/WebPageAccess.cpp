/*
 * Decides what plugin web pages and readme pages may request or navigate to, from the addresses
 * alone. Paths of file requests go through PluginSandbox::resolve, whose empty result means
 * refusal.
 */
#include "Plugin/WebPage/WebPageAccess.h"

#include "Plugin/PluginSandbox.h"

bool webPageMayRequest(const QUrl& request, const QUrl& firstParty, const std::optional<QString>& pluginFolder) {
    const QString scheme = request.scheme();
    if (scheme == QLatin1String("qrc")) return false;
    if (scheme != QLatin1String("file")) return true;
    // This check must precede the next line, which dereferences pluginFolder. A remote page has no
    // folder and so ends here.
    if (!pluginFolder || !firstParty.isLocalFile() || !request.isLocalFile()) return false;
    return PluginSandbox::resolve(request.toLocalFile(), *pluginFolder).has_value();
}

bool webPageMayNavigate(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("file");
}

bool readmePageMayRequest(const QUrl& request, ReadmeRequest kind, const QString& pluginFolder) {
    const QString scheme = request.scheme();
    // The whole address must match, so any other qrc: resource is refused.
    if (scheme == QLatin1String("qrc")) return request == QUrl(QString::fromLatin1(kReadmeStyleSheet));
    if (scheme == QLatin1String("file")) {
        return request.isLocalFile() && PluginSandbox::resolve(request.toLocalFile(), pluginFolder).has_value();
    }
    if (scheme == QLatin1String("data")) return true;
    return kind == ReadmeRequest::picture && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool readmePageFits(const QString& html) {
    // The address's own start, "data:text/html;charset=UTF-8,", with room to spare.
    constexpr qsizetype kAddressStart = 64;
    qsizetype size = kAddressStart;
    // Counts bytes, not characters: "a b" adds 1 + 3 + 1 = 5, and "é", two bytes in UTF-8, adds 6.
    for (const char byte : html.toUtf8()) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        size += plain ? 1 : 3;
    }
    return size <= kMaxReadmePageAddress;
}

QString readmePageTooLarge() {
    return QStringLiteral("it is larger than %1 MiB as a web page.").arg(kMaxReadmePageAddress / (1024 * 1024));
}

// Addresses are compared without their fragments, so README.md#usage stays in README.md. A link
// without a fragment does not count as staying, even to the same page.
bool readmePageKeeps(const QUrl& navigation, const QUrl& pageUrl) {
    return navigation.hasFragment() && !pageUrl.isEmpty() &&
           navigation.adjusted(QUrl::RemoveFragment) == pageUrl.adjusted(QUrl::RemoveFragment);
}
