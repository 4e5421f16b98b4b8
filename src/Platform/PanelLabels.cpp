/*
 * Matches a desktop list against the names each panel trait is known for; the forms without an
 * argument pass currentDesktop() on.
 */
#include "Platform/PanelLabels.h"

#include "Platform/CurrentDesktop.h"

bool panelShowsItemLabels(const QString& currentDesktop) {
    return desktopIsAnyOf(currentDesktop, {u"GNOME", u"Unity"});
}

bool panelShowsItemLabels() { return panelShowsItemLabels(currentDesktop()); }

bool panelShowsLabelsInPlaceOfPictures(const QString& currentDesktop) {
    return desktopIsAnyOf(currentDesktop, {u"MATE"});
}

bool panelShowsLabelsInPlaceOfPictures() { return panelShowsLabelsInPlaceOfPictures(currentDesktop()); }

PanelKeyNames panelKeyNames(const QString& currentDesktop) {
    // Whatever matches neither name gets X names, including desktops unknown here.
    return desktopIsAnyOf(currentDesktop, {u"LXQt", u"KDE"}) ? PanelKeyNames::qt : PanelKeyNames::x;
}

PanelKeyNames panelKeyNames() { return panelKeyNames(currentDesktop()); }
