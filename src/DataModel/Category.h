#pragma once
// The category a plugin is listed under. Stored by case name.
#include <QString>
#include <optional>

#include "Util/EnumNaming.h"

enum class Category { unknown = 0, fav = 1, quick = 2, news = 3, apps = 4, paste = 5 };

template <>
struct EnumCases<Category> {
    static constexpr std::array table{
        std::pair{Category::unknown, std::string_view("unknown")},
        std::pair{Category::fav, std::string_view("fav")},
        std::pair{Category::quick, std::string_view("quick")},
        std::pair{Category::news, std::string_view("news")},
        std::pair{Category::apps, std::string_view("apps")},
        std::pair{Category::paste, std::string_view("paste")},
    };
};

// The case of a raw value 0 to 5; nothing for any other number.
std::optional<Category> categoryFromRawValue(qint64 rawValue);

// "fav", "quick" or "news" in any letter case; every other name, the empty one
// included, is fav.
Category categoryNamed(const QString& name);
