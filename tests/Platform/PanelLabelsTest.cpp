/*
 * Checks the choices made from the desktop's name: which style of key names its panel understands,
 * and whether it shows labels in place of pictures.
 */
#include <gtest/gtest.h>

#include "Platform/PanelLabels.h"

namespace {

TEST(PanelLabelsTest, QtKeyNamesOnlyForPanelsKnownToDrawMenusWithQt) {
    // Upper and lower case make no difference, but the whole name has to match: LXQtish is not
    // LXQt. Unknown and empty names fall back to the X style.
    const std::pair<QString, PanelKeyNames> cases[] = {
        {"LXQt", PanelKeyNames::qt}, {"KDE", PanelKeyNames::qt},    {"lxqt", PanelKeyNames::qt},
        {"XFCE", PanelKeyNames::x},  {"MATE", PanelKeyNames::x},    {"ubuntu:GNOME", PanelKeyNames::x},
        {"", PanelKeyNames::x},      {"LXQtish", PanelKeyNames::x},
    };
    for (const auto& [desktop, names] : cases) EXPECT_EQ(panelKeyNames(desktop), names) << desktop.toStdString();
}

TEST(PanelLabelsTest, LabelsInPlaceOfPicturesOnlyOnMate) {
    const std::pair<QString, bool> cases[] = {
        {"MATE", true}, {"mate", true}, {"XFCE", false}, {"GNOME", false}, {"LXQt", false}, {"", false},
    };
    for (const auto& [desktop, instead] : cases) {
        EXPECT_EQ(panelShowsLabelsInPlaceOfPictures(desktop), instead) << desktop.toStdString();
    }
}

}  // namespace
