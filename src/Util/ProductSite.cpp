/*
 * Builds the site's addresses from the setting or the default and passes each through one check,
 * so home() and page() refuse the same things.
 */
#include "Util/ProductSite.h"

#include "Util/Log.h"

namespace ProductSite {

namespace {

// The default stands in only for an absent setting: a stored empty text stays empty and is then
// refused by secure().
QString address(const UserDefaults& settings) {
    const QVariant stored = settings.object(QString::fromLatin1(kSettingKey));
    return stored.isValid() ? stored.toString().trimmed() : QString::fromLatin1(kDefaultAddress);
}

std::optional<QUrl> secure(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        logWarning(QStringLiteral("The product site is not an https address."));
        return std::nullopt;
    }
    return url;
}

}  // namespace

std::optional<QUrl> home(const UserDefaults& settings) { return secure(address(settings)); }

std::optional<QUrl> page(const QString& path, const UserDefaults& settings) {
    // A base ending in "/" and the path "/link/github" must join with a single slash.
    QString base = address(settings);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return secure(base + path);
}

}  // namespace ProductSite
