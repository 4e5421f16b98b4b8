#pragma once
// How mini-window items are ordered within their category tab: `miniIndex`,
// smallest first, ties kept in the order they came in.
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

#include "DataModel/Category.h"
#include "Plugin/OOBEConfig.h"

namespace MiniWinOrder {

template <typename Item>
void sortByIndex(QList<Item>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.miniIndex < b.miniIndex; });
}

// Moves the element at `from` to stand before the element that was at `to`
// (`to` may be the size: last). A position outside the list, or `to` equal to
// `from`, moves nothing. In A, B, C, D: A to 2 gives B, A, C, D.
template <typename Item>
void move(QList<Item>& items, qsizetype from, qsizetype to) {
    if (from < 0 || from >= items.size() || to == from || to < 0 || to > items.size()) return;
    Item moved = items.takeAt(from);
    items.insert(from < to ? to - 1 : to, std::move(moved));
}

// The onboarding lists in force for the user's language.
using OnboardingSource = std::function<QList<OOBEList>()>;

// A new item's place: its position in the first onboarding list of its
// category when that list names it, else `countInCategory()` (how many plugins
// are stored under that category).
qint64 firstPlace(const QString& identifier, Category category, const QList<OOBEList>& lists,
                  const std::function<qint64()>& countInCategory);

}  // namespace MiniWinOrder
