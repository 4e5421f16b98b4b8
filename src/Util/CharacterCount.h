#pragma once
// Characters as a reader sees them (grapheme clusters), not UTF-16 units: an
// accented letter written with a combining mark or an emoji sequence is one.
#include <QString>
#include <QStringView>

qsizetype characterCount(QStringView text);
// The first `count` characters.
QString leadingCharacters(QStringView text, qsizetype count);
// The text whole when it has at most `count` characters, else its first `count`
// characters followed by `mark`; a cut never splits a character (an emoji keeps both halves).
QString cutToCharacters(const QString& text, qsizetype count, QStringView mark);
