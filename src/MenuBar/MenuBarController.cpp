#include "MenuBar/MenuBarController.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSet>

#include "MenuBar/ClickAnchor.h"
#include "MenuBar/MenuBarMenus.h"
#include "Service/PluginService.h"
#include "UI/QMenuEntries.h"
#include "UI/StatusItemFactory.h"
#include "Util/Log.h"

namespace {
const QString kPlaceholder = QString::fromLatin1(MenuBarService::kPlaceholderIdentifier);

// The panel's point of a click where it lies by the pointer, else the pointer's place.
QPoint anchorOfClick(QPoint told) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->geometry();
    return clickAnchor(told, QCursor::pos(), screens);
}
}  // namespace

MenuBarController::MenuBarController(MenuBarService& service, const MenuServices& menus,
                                     VxMenuExtraBase::HostFactory factory, QObject* parent)
    : QObject(parent),
      service_(service),
      menus_(menus),
      factory_(std::move(factory)),
      icons_(
          menus.notifications,
          [&plugins = menus.plugins](const QString& path, const QString& identifier) {
              return plugins.sandboxed(path, identifier);
          },
          menus.pictures) {
    subscription_ =
        service_.state.asObservable().observeOnMain().subscribe([this](const MenuBarState& state) { apply(state); });
    resentSubscription_ = service_.iconResent.asObservable().subscribe([this](const QString& identifier) {
        if (MenuBarItem* resent = item(identifier)) resent->dataResent();
    });
}

MenuBarController::~MenuBarController() {
    subscription_.dispose();
    resentSubscription_.dispose();
    if (openMenu_) delete openMenu_;
}

MenuBarItem* MenuBarController::item(const QString& identifier) const {
    const auto found = items_.find(identifier);
    return found != items_.end() ? found->second.get() : nullptr;
}

QStringList MenuBarController::itemIdentifiers() const {
    QStringList identifiers;
    for (const auto& [identifier, item] : items_) identifiers.append(identifier);
    return identifiers;
}

void MenuBarController::apply(const MenuBarState& state) {
    // Applied on every tick of every plugin: a set keeps this linear in the count of items.
    QSet<QString> wanted;
    if (state.showsPlaceholder) wanted.insert(kPlaceholder);
    for (const MenuBarItemState& shown : state.items) wanted.insert(shown.identifier);
    // Releasing an item takes it off the panel.
    std::erase_if(items_, [&](const auto& entry) { return !wanted.contains(entry.first); });

    if (state.showsPlaceholder && !item(kPlaceholder)) add(kPlaceholder, std::nullopt);
    // Every plugin's update publishes the whole state: only the items whose data
    // changed are drawn again, so ticking plugins cost one drawing each.
    for (const MenuBarItemState& shown : state.items) {
        if (!item(shown.identifier)) add(shown.identifier, shown.data);
        MenuBarItem& drawn = *item(shown.identifier);
        if (drawn.menuBarData() != shown.data) drawn.setMenuBarData(shown.data);
    }
}

void MenuBarController::add(const QString& identifier, const std::optional<SurfaceData::MenuBarData>& data) {
    logDebug(QStringLiteral("create statusitem for :") + identifier);
    // Panels that draw the item's menu themselves read it when the item first shows.
    const auto withMenu = [this, identifier](const QString& name) {
        std::unique_ptr<StatusItemHost> host = factory_ ? factory_(name) : makeStatusItemHost(name);
        host->setMenu([this, identifier] { return entriesOfMenu(dropDownMenu(menus_, identifier)); });
        connect(host.get(), &StatusItemHost::menuOpening, this, &MenuBarController::closeOpenSurfaces);
        return host;
    };
    // Made with its data: a panel may read the item once, when it registers.
    auto made =
        std::make_unique<MenuBarItem>(identifier, icons_, menus_.appearance, withMenu, nullptr, std::nullopt, data);
    connect(made.get(), &MenuBarItem::activated, this,
            [this, identifier](QPoint point) { activated(identifier, anchorOfClick(point)); });
    connect(made.get(), &MenuBarItem::contextMenuRequested, this,
            [this, identifier](QPoint point) { showMenu(identifier, anchorOfClick(point)); });
    items_[identifier] = std::move(made);
}

void MenuBarController::activated(const QString& identifier, QPoint point) {
    if (identifier != kPlaceholder && service_.clickBehavior(identifier) == MenuBarClickBehavior::mouseEvents) {
        service_.statusItemClicked(identifier, point);
    } else {
        showMenu(identifier, point);
    }
}

// Every click on an item closes an open popover and menu, also one that opens a menu.
void MenuBarController::closeOpenSurfaces() {
    service_.closeOpenPopover();
    if (openMenu_) openMenu_->close();
}

void MenuBarController::showMenu(const QString& identifier, QPoint point) {
    closeOpenSurfaces();
    QMenu* menu = dropDownMenu(menus_, identifier);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    openMenu_ = menu;
    menu->popup(point);
}
