/*
 * Prepares clipboard text for its preview: one function cuts it to length, the other finds the
 * first link that parses as a URL and where it stands in the text.
 */
#include "Popover/QuickLookText.h"

#include <QRegularExpression>

#include "Util/CharacterCount.h"

namespace {

// Punctuation that ends a sentence rather than the link it follows.
const QString kTrailingPunctuation = QStringLiteral(".,;:!?)]}'\"");

}  // namespace

QString quickLookText(const std::optional<QString>& string) {
    return cutToCharacters(string.value_or(QString()), kQuickLookTextLimit, u"...");
}

std::optional<TextLink> firstLink(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.|\bmailto:)[^\s<>"]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        // The match runs up to the next space, quote or angle bracket, so a link in brackets at
        // the end of a sentence brings ")." along; both characters are dropped.
        QString found = match.captured();
        while (!found.isEmpty() && kTrailingPunctuation.contains(found.back())) found.chop(1);
        if (found.isEmpty()) continue;
        const QString address =
            found.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + found : found;
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid()) continue;
        return TextLink{match.capturedStart(), found.size(), url};
    }
    return std::nullopt;
}
