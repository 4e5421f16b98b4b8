/*
 * Defines the network states and the table that gives each one its name.
 */
#pragma once
#include "Util/EnumNaming.h"

// Reachability as scripts see it (by case name).
enum class NetworkType { unknown = 0, notReachable = 1, wifi = 2, cellular = 3 };

template <>
struct EnumCases<NetworkType> {
    // A new enum case needs its own entry here, as the table is written by hand.
    static constexpr std::array table{
        std::pair{NetworkType::unknown, std::string_view("unknown")},
        std::pair{NetworkType::notReachable, std::string_view("notReachable")},
        std::pair{NetworkType::wifi, std::string_view("wifi")},
        std::pair{NetworkType::cellular, std::string_view("cellular")},
    };
};
