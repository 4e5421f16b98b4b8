#pragma once
// Blanks within a line: the tab and the Unicode space separators. Line breaks
// are not among them, so a text over two lines stays two words apart.
#include <QString>
#include <QStringView>

inline bool isHorizontalWhitespace(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// The text on one line: each line break (CR LF, CR or LF) becomes one space, so the words
// either side of it stay apart.
inline QString onOneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

inline QString withoutHorizontalWhitespace(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!isHorizontalWhitespace(c)) result.append(c);
    }
    return result;
}
