#include "Util/CharacterCount.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Text in which every UTF-16 unit is one character: nothing below U+0300
// combines, and "\r\n" is the one pair of such units read as one character.
bool isOneUnitPerCharacter(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
}

}  // namespace

qsizetype characterCount(QStringView text) {
    if (isOneUnitPerCharacter(text)) return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

QString leadingCharacters(QStringView text, qsizetype count) {
    if (count <= 0) return {};
    if (isOneUnitPerCharacter(text)) return text.left(count).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype end = 0;
    for (qsizetype seen = 0; seen < count; ++seen) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1) break;
        end = next;
    }
    return text.left(end).toString();
}

QString cutToCharacters(const QString& text, qsizetype count, QStringView mark) {
    // Fewer units than `count` are fewer characters too: most texts are never counted.
    if (text.size() <= count || characterCount(text) <= count) return text;
    return leadingCharacters(text, count).append(mark);
}
