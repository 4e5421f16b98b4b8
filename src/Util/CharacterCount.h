#pragma once
// Characters as a reader sees them (grapheme clusters), not UTF-16 units: an
// accented letter written with a combining mark or an emoji sequence is one.
#include <QString>
#include <QStringView>

qsizetype characterCount(QStringView text);
// The first `count` characters.
QString leadingCharacters(QStringView text, qsizetype count);
