#pragma once
// The display surfaces a plugin can appear on, as bits of `displayOn` (what the
// manifest offers) and `selectedOn` (what the user chose). Case names are the
// manifest's "displayOn" words.
#include <QStringList>

#include "Util/EnumNaming.h"

enum class Surface : qint64 { dock = 1, menubar = 2, mini = 4, popover = 8 };

template <>
struct EnumCases<Surface> {
    static constexpr std::array table{
        std::pair{Surface::dock, std::string_view("dock")},
        std::pair{Surface::menubar, std::string_view("menubar")},
        std::pair{Surface::mini, std::string_view("mini")},
        std::pair{Surface::popover, std::string_view("popover")},
    };
};

constexpr bool hasSurface(qint64 bits, Surface surface) { return (bits & static_cast<qint64>(surface)) != 0; }
constexpr qint64 withSurface(qint64 bits, Surface surface) { return bits | static_cast<qint64>(surface); }
