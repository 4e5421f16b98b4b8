#pragma once
// The panes of the preferences window, in toolbar order. A tab's raw value is its
// place in the toolbar, its toolbar item's identifier and the window's current tab.
#include <QString>
#include <array>
#include <optional>

#include "Util/EnumNaming.h"

enum class PreferTab { general = 0, plugins = 1, menuBar = 2, dock = 3, advanced = 4, about = 5 };

template <>
struct EnumCases<PreferTab> {
    static constexpr std::array table{
        std::pair{PreferTab::general, std::string_view("general")},
        std::pair{PreferTab::plugins, std::string_view("plugins")},
        std::pair{PreferTab::menuBar, std::string_view("menuBar")},
        std::pair{PreferTab::dock, std::string_view("dock")},
        std::pair{PreferTab::advanced, std::string_view("advanced")},
        std::pair{PreferTab::about, std::string_view("about")},
    };
};

// Every tab in toolbar order.
const std::array<PreferTab, 6>& allPreferTabs();

inline int rawValue(PreferTab tab) { return static_cast<int>(tab); }
// None outside 0...5.
std::optional<PreferTab> preferTabFromRaw(int raw);
// A toolbar item identifier: the raw value as a decimal text; none for anything else.
std::optional<PreferTab> preferTabFromIdentifier(const QString& identifier);
QString toolbarItemIdentifier(PreferTab tab);
