#include "Mini/MiniText.h"

#include <QLocale>

namespace {

bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

}  // namespace

QString trimmedSpacesAndTabs(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin])) ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1])) --end;
    return text.sliced(begin, end - begin).toString();
}

QString withoutSpacesAndTabs(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!isSpaceOrTab(c)) result.append(c);
    }
    return result;
}

QString shortestDecimalText(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}
