/*
 * Reads XDG_CURRENT_DESKTOP and looks for given names in such a list.
 */
#include "Platform/CurrentDesktop.h"

#include <QStringList>
#include <algorithm>

QString currentDesktop() { return qEnvironmentVariable("XDG_CURRENT_DESKTOP"); }

bool desktopIsAnyOf(const QString& currentDesktop, std::initializer_list<QStringView> names) {
    // Whole names are compared: "ubuntu:GNOME" matches "gnome", "GNOME-Flashback" alone does not.
    // An unset variable yields no names, hence false.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(desktops.begin(), desktops.end(), [&](const QString& desktop) {
        return std::any_of(names.begin(), names.end(),
                           [&](QStringView name) { return desktop.compare(name, Qt::CaseInsensitive) == 0; });
    });
}
