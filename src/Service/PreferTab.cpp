/*
 * Converts preferences tabs to and from their numbers and toolbar texts, giving nothing for input
 * that matches no tab.
 */
#include "Service/PreferTab.h"

const std::array<PreferTab, 6>& allPreferTabs() {
    static const std::array tabs{PreferTab::general, PreferTab::plugins,  PreferTab::menuBar,
                                 PreferTab::dock,    PreferTab::advanced, PreferTab::about};
    return tabs;
}

std::optional<PreferTab> preferTabFromRaw(int raw) {
    if (raw < 0 || raw >= static_cast<int>(allPreferTabs().size())) return std::nullopt;
    // The raw value serves as the index, so the array must keep the enum's order: 3 gives dock.
    return allPreferTabs()[static_cast<size_t>(raw)];
}

std::optional<PreferTab> preferTabFromIdentifier(const QString& identifier) {
    bool isNumber = false;
    // "02" parses as 2 but prints as "2", so it is refused.
    const int raw = identifier.toInt(&isNumber, 10);
    // Exactly the decimal text: no spaces, signs or leading zeros around it.
    return isNumber && identifier == QString::number(raw) ? preferTabFromRaw(raw) : std::nullopt;
}

QString toolbarItemIdentifier(PreferTab tab) { return QString::number(rawValue(tab)); }
