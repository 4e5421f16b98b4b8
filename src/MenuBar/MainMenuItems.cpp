/*
 * Builds the entries of the application's own menu and the texts and key sequences of its hot
 * keys. mainMenuItems puts the list together from the larger entries and the small helpers
 * `command` and `separator`. Titles are fixed when an entry is made, so a change of hot key or
 * update count shows only in a menu built afterwards. Handlers hold the application by reference,
 * so it must outlive the entries.
 */
#include "MenuBar/MainMenuItems.h"

#include <QKeySequence>
#include <QMenu>

#include "MenuBar/DebugMenu.h"
#include "MenuBar/MenuKeyCommands.h"
#include "Service/HotKeyService.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"

namespace {

QAction* separator(QObject* parent) {
    auto* action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

// `titleID` does double duty: it names the translated title and is what menuKeys looks up for the
// shortcut, so changing an id can change the keys too.
QAction* command(VxApp& app, QObject* parent, const char* titleID, void (VxApp::*method)()) {
    auto* action = new QAction(qtTrId(titleID), parent);
    action->setShortcut(menuKeys(titleID));
    QObject::connect(action, &QAction::triggered, [&app, method] { (app.*method)(); });
    return action;
}

// The mails to the makers: suggestions, and a problem report.
QAction* helpMenuItem(VxApp& app, QObject* parent) {
    auto* menu = new QMenu(qtTrId("Menu-Help"));
    // A menu's owner must be a widget; this one goes with the menu it is shown in.
    QObject::connect(parent, &QObject::destroyed, menu, &QObject::deleteLater);
    // The menu is the parent of its entries, so they are destroyed with it.
    menu->addAction(command(app, menu, "Menu-SendSuggestions", &VxApp::sendSuggestions));
    menu->addAction(command(app, menu, "Menu-BugReport", &VxApp::bugReport));
    // This action belongs to the menu, not to `parent`; the connection above is what ends both.
    return menu->menuAction();
}

}  // namespace

// No choice and a disabled one both give the empty text, on which toggleMenuItem leaves out the
// key column.
QString toggleKeyLabel(std::optional<TavoAppHotKey> choice) {
    if (!choice) return {};
    switch (*choice) {
        case TavoAppHotKey::disabled: return {};
        // A double tap is two presses of the modifier, written like a key sequence.
        case TavoAppHotKey::doubleOption: return QStringLiteral("Alt, Alt");
        case TavoAppHotKey::doubleControl: return QStringLiteral("Ctrl, Ctrl");
        case TavoAppHotKey::optionSpace:
            return QKeySequence(Qt::ALT | Qt::Key_Space).toString(QKeySequence::NativeText);
        case TavoAppHotKey::controlSpace:
            return QKeySequence(Qt::CTRL | Qt::Key_Space).toString(QKeySequence::NativeText);
    }
    // Reached by a value that matches no case, which then counts as no hot key.
    return {};
}

// Command is grabbed as the Super (Meta) key.
QKeySequence pasteHistoryKeys(std::optional<PasteHistoryHotKey> choice) {
    if (!choice) return {};
    switch (*choice) {
        case PasteHistoryHotKey::disabled: return {};
        case PasteHistoryHotKey::optionV: return QKeySequence(Qt::ALT | Qt::Key_V);
        case PasteHistoryHotKey::commandShiftC: return QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_C);
        case PasteHistoryHotKey::commandShiftV: return QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_V);
        case PasteHistoryHotKey::commandOptionC: return QKeySequence(Qt::META | Qt::ALT | Qt::Key_C);
        case PasteHistoryHotKey::commandOptionV: return QKeySequence(Qt::META | Qt::ALT | Qt::Key_V);
    }
    return {};
}

QAction* toggleMenuItem(const MenuServices& services, QObject* parent, std::function<void()> action) {
    QString title = qtTrId("Menu-ToggleTavo");
    // Text after a tab is shown in the menu's key column.
    if (const QString keys = toggleKeyLabel(heldHotKeyChoice<TavoAppHotKey>(services.hotKeys)); !keys.isEmpty()) {
        // For Alt and Space the title ends in a tab and "Alt+Space"; as mere text it binds no
        // keys, unlike the shortcuts that `command` sets.
        title += QLatin1Char('\t') + keys;
    }
    auto* item = new QAction(title, parent);
    QObject::connect(item, &QAction::triggered, std::move(action));
    return item;
}

QString pluginUpdatesMenuTitle(qsizetype known) {
    if (known == 0) return qtTrId("Menu-CheckPluginUpdateAll");
    // The count replaces the place marker in the translated text, so 3 known updates put a "3"
    // into the title.
    return (QStringLiteral("\u2764\uFE0F") + qtTrId("Menu-PluginsNeedUpdateAll")).arg(QString::number(known));
}

QAction* pluginUpdatesMenuItem(const MenuServices& services, QObject* parent) {
    auto* item = new QAction(pluginUpdatesMenuTitle(services.plugins.pluginUpdateList.value().size()), parent);
    // The capture binds to the application itself, not to `services`, which may be gone when the
    // entry is triggered.
    QObject::connect(item, &QAction::triggered, [&app = services.app] { app.checkPluginUpdates(); });
    return item;
}

QList<QAction*> mainMenuItems(const MenuServices& services, QObject* parent) {
    VxApp& app = services.app;
    return {
        toggleMenuItem(services, parent, [&app] { app.toggleMiniWindow(); }),
        separator(parent),
        command(app, parent, "Menu-Preferences", &VxApp::showPreference),
        separator(parent),
        command(app, parent, "Menu-ReloadAll", &VxApp::reloadAllPlugin),
        pluginUpdatesMenuItem(services, parent),
        separator(parent),
        command(app, parent, "Menu-CheckUpdate", &VxApp::checkForUpdates),
        debugMenuItem(services, parent),
        separator(parent),
        helpMenuItem(app, parent),
        command(app, parent, "Menu-About", &VxApp::about),
        command(app, parent, "Menu-Quit", &VxApp::quit),
    };
}
