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

// One onboarding list: the plugins a category tab starts with, in order.
struct OnboardingList {
    QString category;  // a Category case name
    QStringList identifiers;
};

// The onboarding lists of a language ("zh" or "default"); nothing when the
// onboarding configuration has no entry for it.
using OnboardingSource = std::function<std::optional<QList<OnboardingList>>(const QString& language)>;

// "zh" for a Chinese language code, "default" for every other one.
QString onboardingLanguage(const QString& languageCode);

// A new item's place: its position in the first onboarding list of its
// category when that list names it, else `countInCategory()` (how many plugins
// are stored under that category).
qint64 firstPlace(const QString& identifier, Category category, const QList<OnboardingList>& lists,
                  const std::function<qint64()>& countInCategory);

}  // namespace MiniWinOrder
