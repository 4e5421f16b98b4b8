#include "Platform/PanelLabels.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace {

bool isAnyOf(const QString& currentDesktop, std::initializer_list<QStringView> names) {
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(desktops.begin(), desktops.end(), [&](const QString& desktop) {
        return std::any_of(names.begin(), names.end(),
                           [&](QStringView name) { return desktop.compare(name, Qt::CaseInsensitive) == 0; });
    });
}

QString currentDesktop() { return qEnvironmentVariable("XDG_CURRENT_DESKTOP"); }

}  // namespace

bool panelShowsItemLabels(const QString& currentDesktop) { return isAnyOf(currentDesktop, {u"GNOME", u"Unity"}); }

bool panelShowsItemLabels() { return panelShowsItemLabels(currentDesktop()); }

bool panelShowsLabelsInPlaceOfPictures(const QString& currentDesktop) { return isAnyOf(currentDesktop, {u"MATE"}); }

bool panelShowsLabelsInPlaceOfPictures() { return panelShowsLabelsInPlaceOfPictures(currentDesktop()); }

PanelKeyNames panelKeyNames(const QString& currentDesktop) {
    return isAnyOf(currentDesktop, {u"LXQt", u"KDE"}) ? PanelKeyNames::qt : PanelKeyNames::x;
}

PanelKeyNames panelKeyNames() { return panelKeyNames(currentDesktop()); }
