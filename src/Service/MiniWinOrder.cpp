/*
 * Finds the starting place of a new item from its category's onboarding list, or from a count the
 * caller supplies.
 */
#include "Service/MiniWinOrder.h"

namespace MiniWinOrder {

qint64 firstPlace(const QString& identifier, Category category, const QList<OOBEList>& lists,
                  const std::function<qint64()>& countInCategory) {
    const QString name = caseName(category);
    const auto list =
        std::find_if(lists.begin(), lists.end(), [&](const OOBEList& candidate) { return candidate.category == name; });
    if (list != lists.end()) {
        const qsizetype position = list->identifiers.indexOf(identifier);
        if (position >= 0) return position;
    }
    // Reached also when the category's list lacks the identifier; the count is a callback so that
    // it runs only then.
    return countInCategory();
}

}  // namespace MiniWinOrder
