#pragma once
// Whether the desktop's panel shows a status item's label beside its picture.
// The status-notifier protocol does not say; the panels of GNOME (through its
// status-icon extension) and Unity do, Xfce's and Plasma's do not. Elsewhere an
// item must put its text into its picture to be read at all.
#include <QString>

// From XDG_CURRENT_DESKTOP (a colon-separated list, e.g. "ubuntu:GNOME").
bool panelShowsItemLabels(const QString& currentDesktop);
bool panelShowsItemLabels();
