#pragma once
// Enumeration values leave the application by their case name: usage-event
// names, stored categories, log-level names, preference titles. C++ has no
// reflection, so each enum that needs names specialises EnumCases with its table.
#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

template <typename E>
struct EnumCases;  // specialise: static constexpr std::array<std::pair<E, std::string_view>, N> table

template <typename E>
constexpr std::string_view caseNameView(E value) {
    for (const auto& [candidate, name] : EnumCases<E>::table) {
        if (candidate == value) return name;
    }
    return {};
}

template <typename E>
QString caseName(E value) {
    const std::string_view name = caseNameView(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

template <typename E>
std::optional<E> enumFromCaseName(QStringView name) {
    for (const auto& [candidate, caseText] : EnumCases<E>::table) {
        if (name == QLatin1StringView(caseText.data(), static_cast<qsizetype>(caseText.size()))) {
            return candidate;
        }
    }
    return std::nullopt;
}
