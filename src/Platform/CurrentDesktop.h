#pragma once
// Which desktop the session runs, as XDG_CURRENT_DESKTOP names it: a colon-separated
// list from the most specific name on ("ubuntu:GNOME", "GNOME-Flashback:GNOME").
#include <QString>
#include <QStringView>
#include <initializer_list>

QString currentDesktop();

// Whether any name of the list is one of `names`, compared without regard to case.
bool desktopIsAnyOf(const QString& currentDesktop, std::initializer_list<QStringView> names);
