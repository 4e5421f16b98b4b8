#pragma once
// What a desktop's panel shows in its own way, where the protocols leave it open:
// whether it shows a status item's label beside its picture or in its place, and
// by which names its menus read the keys shown beside an entry.
#include <QString>

// Whether the panel shows a status item's label. The status-notifier protocol does
// not say; the panels of GNOME (through its status-icon extension) and Unity do,
// Xfce's and Plasma's do not. Elsewhere an item must put its text into its picture
// to be read at all. From XDG_CURRENT_DESKTOP (a colon-separated list, e.g. "ubuntu:GNOME").
bool panelShowsItemLabels(const QString& currentDesktop);
bool panelShowsItemLabels();

// Whether the panel shows an item's label in place of its picture, even an empty
// label (MATE's). Items there offer no label: their pictures hold their text.
bool panelShowsLabelsInPlaceOfPictures(const QString& currentDesktop);
bool panelShowsLabelsInPlaceOfPictures();

// The names a panel's menus read a shortcut's key by. The menu protocol does not
// say: menus drawn with GTK read X key names ("comma"), menus drawn with Qt read
// Qt's (","), and for punctuation no name is read by both. LXQt's and Plasma's
// panels draw with Qt, the others known with GTK. From XDG_CURRENT_DESKTOP.
enum class PanelKeyNames { x, qt };
PanelKeyNames panelKeyNames(const QString& currentDesktop);
PanelKeyNames panelKeyNames();
