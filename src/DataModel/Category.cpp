/*
 * Maps stored numbers and typed names to categories, by scanning the case table or a shorter list
 * of three.
 */
#include "DataModel/Category.h"

std::optional<Category> categoryFromRawValue(qint64 rawValue) {
    for (const auto& [category, name] : EnumCases<Category>::table) {
        if (static_cast<qint64>(category) == rawValue) return category;
    }
    return std::nullopt;
}

Category categoryNamed(const QString& name) {
    const QString lowered = name.toLower();
    // "apps" and "paste" are not tried here, so both come out as fav.
    for (Category candidate : {Category::fav, Category::quick, Category::news}) {
        if (lowered == caseName(candidate)) return candidate;
    }
    return Category::fav;
}
