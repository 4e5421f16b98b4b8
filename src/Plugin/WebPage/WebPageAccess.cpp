#include "Plugin/WebPage/WebPageAccess.h"

#include "Plugin/PluginSandbox.h"

bool webPageMayRequest(const QUrl& request, const QUrl& firstParty, const std::optional<QString>& pluginFolder) {
    const QString scheme = request.scheme();
    if (scheme == QLatin1String("qrc")) return false;
    if (scheme != QLatin1String("file")) return true;
    if (!pluginFolder || !firstParty.isLocalFile() || !request.isLocalFile()) return false;
    return PluginSandbox::resolve(request.toLocalFile(), *pluginFolder).has_value();
}

bool webPageMayNavigate(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("file");
}

bool readmePageMayRequest(const QUrl& request, const QString& pluginFolder) {
    const QString scheme = request.scheme();
    if (scheme == QLatin1String("qrc")) return request == QUrl(QString::fromLatin1(kReadmeStyleSheet));
    if (scheme == QLatin1String("file")) {
        return request.isLocalFile() && PluginSandbox::resolve(request.toLocalFile(), pluginFolder).has_value();
    }
    return scheme == QLatin1String("data") || scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool readmePageKeeps(const QUrl& navigation, const QUrl& pageUrl) {
    return navigation.hasFragment() && !pageUrl.isEmpty() &&
           navigation.adjusted(QUrl::RemoveFragment) == pageUrl.adjusted(QUrl::RemoveFragment);
}
