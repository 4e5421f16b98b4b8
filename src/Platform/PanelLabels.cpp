#include "Platform/PanelLabels.h"

#include <QStringList>
#include <algorithm>

bool panelShowsItemLabels(const QString& currentDesktop) {
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(desktops.begin(), desktops.end(), [](const QString& desktop) {
        return desktop.compare(u"GNOME", Qt::CaseInsensitive) == 0 ||
               desktop.compare(u"Unity", Qt::CaseInsensitive) == 0;
    });
}

bool panelShowsItemLabels() { return panelShowsItemLabels(qEnvironmentVariable("XDG_CURRENT_DESKTOP")); }
