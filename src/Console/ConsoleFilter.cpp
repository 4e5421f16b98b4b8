/*
 * Picks the log lines the console shows and joins them in parts, each ConsoleLines moving its own
 * position through a shared, unchanging entry list.
 */
#include "Console/ConsoleFilter.h"

#include <limits>

bool ConsoleFilter::matches(const PluginLog& entry) const {
    if (!pluginID.isEmpty() && entry.identifier != pluginID) return false;
    if (entry.level < minimum) return false;
    return text.isEmpty() || entry.msg.contains(text, Qt::CaseInsensitive);
}

ConsoleLines::ConsoleLines(std::vector<PluginLog> entries, ConsoleFilter filter)
    : entries_(std::make_shared<const std::vector<PluginLog>>(std::move(entries))), filter_(std::move(filter)) {}

QString ConsoleLines::take(qsizetype characters) {
    QString joined;
    const size_t last = next_ + kEntriesPerTake;
    // The size is checked before each entry, so the last may overshoot: with characters 10 and
    // matching lines of 6, two are joined, giving 12.
    while (hasMore() && next_ < last && joined.size() < characters) {
        const PluginLog& entry = (*entries_)[next_++];
        if (filter_.matches(entry)) joined += entry.msg;
    }
    return joined;
}

QString ConsoleLines::text() const {
    ConsoleLines rest = *this;
    QString joined;
    while (rest.hasMore()) joined += rest.take(std::numeric_limits<qsizetype>::max());
    return joined;
}
