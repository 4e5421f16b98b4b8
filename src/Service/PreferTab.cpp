#include "Service/PreferTab.h"

const std::array<PreferTab, 6>& allPreferTabs() {
    static const std::array tabs{PreferTab::general, PreferTab::plugins,  PreferTab::menuBar,
                                 PreferTab::dock,    PreferTab::advanced, PreferTab::about};
    return tabs;
}

std::optional<PreferTab> preferTabFromRaw(int raw) {
    if (raw < 0 || raw >= static_cast<int>(allPreferTabs().size())) return std::nullopt;
    return allPreferTabs()[static_cast<size_t>(raw)];
}

std::optional<PreferTab> preferTabFromIdentifier(const QString& identifier) {
    bool isNumber = false;
    const int raw = identifier.toInt(&isNumber, 10);
    // Exactly the decimal text: no spaces, signs or leading zeros around it.
    return isNumber && identifier == QString::number(raw) ? preferTabFromRaw(raw) : std::nullopt;
}

QString toolbarItemIdentifier(PreferTab tab) { return QString::number(rawValue(tab)); }

QString preferTabImageName(PreferTab tab) {
    switch (tab) {
        case PreferTab::general: return QStringLiteral("generalTab");
        case PreferTab::plugins: return QStringLiteral("pluginsTab");
        case PreferTab::menuBar: return QStringLiteral("menuBarTab");
        case PreferTab::dock: return QStringLiteral("dockTab");
        case PreferTab::advanced: return QStringLiteral("advanceTab");
        case PreferTab::about: return QStringLiteral("aboutTab");
    }
    return {};
}

QString preferTabTitleKey(PreferTab tab) {
    const QString name = caseName(tab);
    return QStringLiteral("Pref-") + name.left(1).toUpper() + name.mid(1).toLower();
}

QString preferTabPaneClassName(PreferTab tab) {
    switch (tab) {
        case PreferTab::general: return QStringLiteral("GeneralViewController");
        case PreferTab::plugins: return QStringLiteral("VxPluginsViewController");
        case PreferTab::menuBar: return QStringLiteral("VxMenuBarViewController");
        case PreferTab::dock: return QStringLiteral("VxDockViewController");
        case PreferTab::advanced: return QStringLiteral("AdvancedViewController");
        case PreferTab::about: return QStringLiteral("AboutViewController");
    }
    return {};
}
