/*
 * Converts stored numbers to tabs, tells the tabs with buttons from the others, and supplies their
 * titles.
 */
#include "Mini/MiniTabIndex.h"

#include <QCoreApplication>

std::optional<MiniTabIndex> miniTabIndexFromRawValue(qint64 rawValue) {
    // The upper bound relies on paste having the highest value and on the values having no gaps; 5
    // gives nothing.
    if (rawValue < 0 || rawValue > static_cast<qint64>(MiniTabIndex::paste)) return std::nullopt;
    return static_cast<MiniTabIndex>(rawValue);
}

bool isNormalTab(MiniTabIndex tab) {
    return tab == MiniTabIndex::fav || tab == MiniTabIndex::news || tab == MiniTabIndex::quick;
}

QString title(MiniTabIndex tab) {
    switch (tab) {
        case MiniTabIndex::fav: return qtTrId("Tab-Fav");
        case MiniTabIndex::news: return qtTrId("Tab-News");
        case MiniTabIndex::quick: return qtTrId("Tab-Quick");
        case MiniTabIndex::apps:
        case MiniTabIndex::paste: return {};
    }
    return {};
}
