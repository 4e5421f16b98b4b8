// The settings button's menu and the clipboard counter's menu.
#include <QKeySequence>
#include <QMenu>

#include "MenuBar/MainMenuItems.h"
#include "Mini/MiniMainViewController.h"
#include "Util/PreferKey.h"

namespace {

constexpr int kPinItemPosition = 3;
constexpr int kClearAllMinutes = 2880;  // more than the history keeps, so everything goes
constexpr int kClear5Minutes = 5;
constexpr int kClear15Minutes = 15;

QMenu* newMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

}  // namespace

void MiniMainViewController::showMainContextMenu() {
    viewModel_->showDotView.accept(false);  // the dot goes once the menu has been seen
    QMenu* menu = newMenu(view());
    if (services_.mainMenuItems) menu->addActions(services_.mainMenuItems(menu));
    QAction* pin = new QAction(qtTrId("Menu-Pin"), menu);
    pin->setCheckable(true);
    pin->setChecked(viewModel_->isPinned());
    connect(pin, &QAction::triggered, this, [this] { viewModel_->togglePinned(); });
    const QList<QAction*> items = menu->actions();
    menu->insertAction(items.size() > kPinItemPosition ? items[kPinItemPosition] : nullptr, pin);
    popUpMenu(menu);
}

void MiniMainViewController::showCountViewContextMenu() {
    QMenu* menu = newMenu(view());
    // The keys only name the global hot key; the entry itself hides the window.
    QAction* toggle = menu->addAction(qtTrId("Menu-TogglePasteboard"), [this] { viewModel_->hideWindow(); });
    toggle->setShortcut(pasteHistoryKeys(services_.heldPasteHistoryKey()));
    toggle->setShortcutContext(Qt::WidgetShortcut);
    menu->addSeparator();
    const auto clear = [this](int minutes) { return [this, minutes] { services_.clearPasteboard(minutes); }; };
    menu->addAction(qtTrId("Menu-Clear-All"), clear(kClearAllMinutes));
    menu->addAction(qtTrId("Menu-Clear-5min"), clear(kClear5Minutes));
    menu->addAction(qtTrId("Menu-Clear-15min"), clear(kClear15Minutes));
    popUpMenu(menu);
}
