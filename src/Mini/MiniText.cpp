/*
 * Removes blanks at the ends of a text or throughout it, both by one test that leaves line breaks
 * alone.
 */
#include "Mini/MiniText.h"

namespace {

bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

}  // namespace

QString trimmedSpacesAndTabs(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin])) ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1])) --end;
    // For " a b " begin is 1 and end 4, giving "a b"; all blanks give an empty string.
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
