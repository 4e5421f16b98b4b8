#include "MenuBar/MenuBarItem.h"

#include <QGuiApplication>
#include <QScreen>

#include "DataModel/WPlugin.h"
#include "MenuBar/MenuBarIconLoader.h"
#include "MenuBar/MenuBarIcons.h"
#include "MenuBar/MenuBarImage.h"
#include "MenuBar/MenuBarText.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"

using SurfaceData::MenuBarData;

namespace {

qreal screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

MenuBarItem::MenuBarItem(const QString& identifier, MenuBarIconLoader& icons, HostFactory factory, QObject* parent)
    : VxMenuExtraBase(QStringLiteral("app.tavo.menuBar.") + identifier, std::move(factory), parent),
      icons_(icons),
      appearance_([this] { render(); }) {
    configDisplay(0);
    if (StatusItemHost* host = vxGetStatusItem()) {
        connect(host, &StatusItemHost::activated, this, &MenuBarItem::activated);
        connect(host, &StatusItemHost::contextMenuRequested, this, &MenuBarItem::contextMenuRequested);
    }
    updateTexts();
    render();
}

MenuBarItem::~MenuBarItem() { logDebug(QStringLiteral("MenuBarItem deinit.")); }

void MenuBarItem::setMenuBarData(std::optional<MenuBarData> data) {
    data_ = std::move(data);
    updateTexts();
    render();
}

QImage MenuBarItem::image() {
    const qreal scale = screenScale();
    if (!data_) {
        QImage icon = defaultMenuBarIcon(scale);
        icon.setDevicePixelRatio(scale);
        return icon;
    }
    return composeMenuBarImage({data_->title, data_->detail, customIconImage(scale)}, kHeight, scale).image;
}

QImage MenuBarItem::customIconImage(qreal scale) {
    if (!data_->plugin) {
        logError(QStringLiteral("Invalid plugin."));
        return {};
    }
    const QString& identifier = data_->plugin->identifier;
    if (data_->icon && !data_->icon->isEmpty()) return icons_.menuBarIcon(*data_->icon, identifier, scale).value_or(QImage());
    if (const auto& manifestIcon = data_->plugin->menuBarIcon; manifestIcon && !manifestIcon->isEmpty()) {
        return icons_.menuBarIcon(*manifestIcon, identifier, scale).value_or(QImage());
    }
    return errorMenuBarIcon(scale);
}

void MenuBarItem::updateTexts() {
    StatusItemHost* host = vxGetStatusItem();
    if (host == nullptr) return;
    const QString name = data_ && data_->plugin ? data_->plugin->name : appName();
    QString label;
    if (data_ && data_->title) label = menuBarSingleLineText(data_->title->text);
    host->setTitle(name);
    host->setToolTip(name);
    host->setLabel(label);
}
