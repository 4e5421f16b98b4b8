#pragma once
// Blanks within a line: the tab and the Unicode space separators. Line breaks
// are not among them, so a text over two lines stays two words apart.
#include <QString>
#include <QStringView>

inline bool isHorizontalWhitespace(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

inline QString withoutHorizontalWhitespace(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!isHorizontalWhitespace(c)) result.append(c);
    }
    return result;
}
