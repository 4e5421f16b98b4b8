/*
 * Builds the Debug entry and its submenu anew on each call, asking the application for its console
 * items at that moment.
 */
#include "MenuBar/DebugMenu.h"

#include <QMenu>

#include "MenuBar/MenuKeyCommands.h"
#include "Service/VxApp.h"

QAction* debugMenuItem(const MenuServices& services, QObject* parent) {
    auto* item = new QAction(qtTrId("Debug-Title"), parent);
    auto* submenu = new QMenu(QStringLiteral("Debug"), qobject_cast<QWidget*>(parent));
    // A submenu needs a widget parent; without one it goes with its entry.
    if (submenu->parent() == nullptr) QObject::connect(item, &QObject::destroyed, submenu, &QObject::deleteLater);
    // The handlers keep this reference for as long as the entries live, so the application object
    // must outlive them.
    VxApp& app = services.app;
    submenu->addActions(app.debugConsoleMenuItems(submenu));
    QAction* showConsole = submenu->addAction(qtTrId("Debug-ShowConsole"), [&app] { app.showDebugConsole(); });
    showConsole->setShortcut(menuKeys("Debug-ShowConsole"));
    submenu->addSeparator();
    submenu->addAction(qtTrId("Debug-RevealLog"), [&app] { app.openLogsFolder(); });
    submenu->addAction(qtTrId("Debug-RevealPlugin"), [&app] { app.openPluginsFolder(); });
    // setMenu takes no ownership: the submenu's life rests on its widget parent or on the
    // connection above.
    item->setMenu(submenu);
    return item;
}
