#pragma once
// The mini window's five lists: three tabs of plugin rows, each with a button
// in the tab bar, the search results and the clipboard history.
#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "Util/EnumNaming.h"

enum class MiniTabIndex { fav = 0, news = 1, quick = 2, apps = 3, paste = 4 };

template <>
struct EnumCases<MiniTabIndex> {
    static constexpr std::array table{
        std::pair{MiniTabIndex::fav, std::string_view("fav")},
        std::pair{MiniTabIndex::news, std::string_view("news")},
        std::pair{MiniTabIndex::quick, std::string_view("quick")},
        std::pair{MiniTabIndex::apps, std::string_view("apps")},
        std::pair{MiniTabIndex::paste, std::string_view("paste")},
    };
};

// The tab of a raw value 0 to 4; nothing for any other number.
std::optional<MiniTabIndex> miniTabIndexFromRawValue(qint64 rawValue);

// fav, news and quick: the tabs that list plugin rows and have a button.
bool isNormalTab(MiniTabIndex tab);

// The translated title of a tab with a button; empty for apps and paste.
QString title(MiniTabIndex tab);
