#include "Plugin/JSEngine/Handler/URLToOpen.h"

namespace {
// What may stand unencoded in a URL query besides letters, digits and "-._~".
const QByteArray kQueryCharacters = QByteArrayLiteral("!$&'()*+,/:;=?@");

std::optional<QUrl> absoluteURL(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}
}  // namespace

std::optional<QUrl> urlToOpen(const QString& text) {
    if (const QUrl parsed(text, QUrl::StrictMode); parsed.isValid()) return absoluteURL(text);
    return absoluteURL(QString::fromLatin1(QUrl::toPercentEncoding(text, kQueryCharacters)));
}
