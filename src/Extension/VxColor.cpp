/*
 * Holds the table of named colours, each a light and dark pair, and reads which of the two
 * appearances applies. A lookup returns the pair, not a finished colour, so the choice between
 * them is made when the colour is resolved.
 */
#include "Extension/VxColor.h"

#include <QHash>

#include "Service/AppAppearance.h"

// Reads the flag on every call, so a colour resolved earlier does not follow a later switch.
Appearance currentAppearance() {
    return AppAppearance::shared().isDarkMode.value() ? Appearance::dark : Appearance::light;
}

namespace {

QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }
QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

const QHash<QString, VxColor>& colorSet() {
    // Built on first use and then only read. QColor made from one number ignores alpha and is
    // opaque; a translucent entry needs black(), white() or four components, as with 51 of 255,
    // which is 20%.
    static const QHash<QString, VxColor> colors{
        {"BG_1", {QColor(0xFFFFFF), QColor(0x1E1E1E)}},
        {"FG_1", {black(0.85), white(0.85)}},
        {"FG_2", {black(0.55), white(0.55)}},
        {"FG_3", {black(0.35), white(0.35)}},
        {"FG_5", {black(0.06), white(0.08)}},
        {"FG_6", {black(0.10), white(0.12)}},
        {"HL", {QColor(0x2F80ED), QColor(0x4C9AFF)}},
        {"Text-Highlight", {QColor(0x1A73E8), QColor(0x4C9AFF)}},
        {"MiniWin-TitleColor", {QColor(0x1D1D1F), QColor(0xF5F5F7)}},
        {"MiniWin-BadgeBgColor", {black(0.08), white(0.12)}},
        // Solid in the light appearance: selected titles are white on it.
        {"Vx-Plugin-Bg-Selected", {QColor(0x2F80ED), QColor(0x4C, 0x9A, 0xFF, 51)}},
        {"Vx-Setting-Bg", {QColor(0xF5F5F5), QColor(0x2A2A2A)}},
        {"Vx-Plugin-General-Separator", {black(0.10), white(0.12)}},
        {"console-background", {QColor(0xFFFFFF), QColor(0x1E1E1E)}},
    };
    return colors;
}

}  // namespace

// Names match exactly, including case: "hl" does not find "HL".
std::optional<VxColor> VxColor::named(QStringView name) {
    const auto& colors = colorSet();
    const auto found = colors.constFind(name.toString());
    if (found == colors.constEnd()) return std::nullopt;
    return *found;
}
