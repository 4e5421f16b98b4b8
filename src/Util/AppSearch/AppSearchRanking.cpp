#include "Util/AppSearch/AppSearchRanking.h"

#include <algorithm>

#include "Util/Whitespace.h"

namespace {
// Whether the match at `index` of the compact term begins a word: putting the
// spaces back into the part before it must leave that part ending in a space.
bool startsWord(const MDSearchItem& item, qsizetype index) {
    if (index == 0) return true;
    qsizetype length = index;
    for (qsizetype position : item.spacePositions) {
        if (length < position) break;
        if (length == position) return true;
        ++length;
    }
    return false;
}
}  // namespace

QString normalizedSearchText(QStringView text) { return withoutHorizontalWhitespace(text).toLower(); }

std::vector<MDSearchItem> rankedSearchResults(const std::vector<MDSearchItem>& items, const QString& normalizedText) {
    std::vector<MDSearchItem> matches;
    for (const MDSearchItem& item : items) {
        if (!item.bundleID) continue;
        // Only the first occurrence counts.
        const qsizetype index = item.compactTerm.indexOf(normalizedText);
        if (index < 0 || !startsWord(item, index)) continue;
        matches.push_back(item);
        matches.back().priority += static_cast<double>(index);
    }
    std::stable_sort(matches.begin(), matches.end(), [](const MDSearchItem& a, const MDSearchItem& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.displayName.size() < b.displayName.size();
    });
    return matches;
}
