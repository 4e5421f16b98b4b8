/*
 * Prepares one application for searching, so that ranking needs no further text processing per
 * item. searchItem() builds the words to match, turns the last use into a priority, and strips the
 * spaces while noting where they stood; the ranking uses those positions to tell where words
 * begin.
 */
#include "Util/AppSearch/MDSearchItem.h"

#include "Util/TextFormatting.h"

namespace {
// Capitals, digits and punctuation start words; "_" and "-" separate them.
QString words(QStringView text) {
    QString spaced = spacedCamelCase(text);
    spaced.replace(u'_', u' ').replace(u'-', u' ');
    return spaced;
}

QString lastIdComponentWithoutDigits(const QString& id) {
    QString last = id.section(u'.', -1);
    last.removeIf([](QChar c) { return c.isDigit(); });
    return last;
}
}  // namespace

MDSearchItem searchItem(const DesktopEntry& entry, std::optional<QDateTime> changedDate,
                        std::optional<QDateTime> lastUsedDate, const QDateTime& now) {
    MDSearchItem item;
    item.displayName = entry.name.isEmpty() ? QStringLiteral("Error") : entry.name;
    if (!entry.id.isEmpty()) item.bundleID = entry.id;
    item.path = entry.path;
    // Uses entry.name, not displayName, so the substitute "Error" is not searchable.
    item.searchTerm = (words(entry.name) + u' ' + words(lastIdComponentWithoutDigits(entry.id))).toLower();
    item.changedDate = changedDate;
    item.lastUsedDate = lastUsedDate;
    // An application with no recorded use counts as used in 1970; the cap then gives it 2592000
    // seconds, the same as one unused for 30 days.
    const QDateTime used = lastUsedDate.value_or(QDateTime::fromSecsSinceEpoch(0));
    item.priority = std::min(static_cast<double>(used.msecsTo(now)) / 1000.0, kMaxSearchPriority);
    item.item = entry;
    for (qsizetype i = 0; i < item.searchTerm.size(); ++i) {
        if (item.searchTerm[i].isSpace()) {
            // Positions count the spaces themselves: "visual notes v notes" gives 6, 12 and 14,
            // with "visualnotesvnotes" as the compact term.
            item.spacePositions.append(i);
        } else {
            item.compactTerm.append(item.searchTerm[i]);
        }
    }
    return item;
}
