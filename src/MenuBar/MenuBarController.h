#pragma once
// Shows what the menu-bar service publishes: makes, redraws and removes the
// status items, and turns their clicks into a menu or the plugin's click, opened
// where the click was (MenuBar/ClickAnchor.h). Each
// item also carries its menu for panels that draw it themselves.
// Main thread only.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

#include "MenuBar/MenuBarIconLoader.h"
#include "MenuBar/MenuBarItem.h"
#include "MenuBar/MenuServices.h"
#include "Service/MenuBarService.h"

class MenuBarController : public QObject {
    Q_OBJECT
  public:
    // The items' menus act through `menus`. Without a factory the status item suited to the desktop is made.
    MenuBarController(MenuBarService& service, const MenuServices& menus, VxMenuExtraBase::HostFactory factory = {},
                      QObject* parent = nullptr);
    ~MenuBarController() override;

    // The live item of a plugin, or of the application under the placeholder identifier.
    MenuBarItem* item(const QString& identifier) const;
    QStringList itemIdentifiers() const;
    // The menu opened last, while it is open.
    QMenu* openMenu() const { return openMenu_; }

  private:
    void apply(const MenuBarState& state);
    // Puts the item on the panel, drawn from `data` (nothing: the application's own item).
    void add(const QString& identifier, const std::optional<SurfaceData::MenuBarData>& data);
    void activated(const QString& identifier, QPoint point);
    void showMenu(const QString& identifier, QPoint point);
    void closeOpenSurfaces();

    MenuBarService& service_;
    const MenuServices& menus_;
    VxMenuExtraBase::HostFactory factory_;
    MenuBarIconLoader icons_;
    std::map<QString, std::unique_ptr<MenuBarItem>> items_;
    QPointer<QMenu> openMenu_;
    rx::Disposable subscription_;
    rx::Disposable resentSubscription_;
};
