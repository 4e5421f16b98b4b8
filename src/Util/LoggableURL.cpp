/*
 * Turns addresses from outside into text fit for a single log line. loggableURL cuts the secrets
 * out first and escapes what is left last; the list form sends each entry through it.
 */
#include "Util/LoggableURL.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029; }
}  // namespace

QString escapedControlCharacters(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (!isControl(code)) {
            escaped += c;
        } else if (code <= 0xff) {
            // Padded to two hex digits, so a newline becomes \x0a.
            escaped += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        } else {
            escaped += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

QString loggableURL(const QString& text) {
    // Cut from the text itself: parsing would lower-case the host, and the log
    // should show what was opened.
    const QUrl url(text);
    if (!url.isValid() || url.scheme().isEmpty()) return QStringLiteral("<invalid URL>");
    // With neither mark indexOf gives -1, and left(-1) keeps the whole text.
    QString kept = text.left(text.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
    const qsizetype authority = kept.indexOf(QStringLiteral("://"));
    if (authority >= 0) {
        const qsizetype start = authority + 3;
        const qsizetype end = kept.indexOf(QLatin1Char('/'), start);
        const qsizetype at = kept.lastIndexOf(QLatin1Char('@'), end < 0 ? -1 : end);
        if (at >= start) kept.remove(start, at + 1 - start);
    }
    return escapedControlCharacters(kept);
}

QString loggableURLList(const QStringList& texts) {
    QStringList loggable;
    loggable.reserve(texts.size());
    for (const QString& text : texts) loggable.append(loggableURL(text));
    return QLatin1Char('[') + loggable.join(QStringLiteral(", ")) + QLatin1Char(']');
}
