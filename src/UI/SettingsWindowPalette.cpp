/*
 * Overrides roles of the given palette with the named colours of the current appearance, resolved
 * at the call; a later appearance change needs a new palette. Roles not set here keep the caller's
 * colours.
 */
#include "UI/SettingsWindowPalette.h"

#include "Extension/VxColor.h"

QPalette settingsWindowPalette(QPalette colors) {
    const auto color = [](const char16_t* name) { return VxColor::named(name)->current(); };
    colors.setColor(QPalette::Window, color(u"Vx-Setting-Bg"));
    colors.setColor(QPalette::Button, color(u"BG_1"));
    colors.setColor(QPalette::Base, color(u"BG_1"));
    colors.setColor(QPalette::AlternateBase, color(u"Vx-Setting-Bg"));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        colors.setColor(role, color(u"FG_1"));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        // Setting a role without a group fills all groups, so the disabled shade must follow that
        // loop or be overwritten.
        colors.setColor(QPalette::Disabled, role, color(u"FG_3"));
    }
    colors.setColor(QPalette::PlaceholderText, color(u"FG_3"));
    colors.setColor(QPalette::Highlight, color(u"HL"));
    colors.setColor(QPalette::HighlightedText, Qt::white);
    return colors;
}
