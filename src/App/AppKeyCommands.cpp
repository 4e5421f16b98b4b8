#include "App/AppKeyCommands.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "MenuBar/MenuKeyCommands.h"
#include "Service/VxApp.h"

AppKeyCommands::AppKeyCommands() { QCoreApplication::instance()->installEventFilter(this); }

AppKeyCommands::~AppKeyCommands() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool AppKeyCommands::eventFilter(QObject* watched, QEvent* event) {
    // Only the press as it reaches a window: each key press is seen once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key->key())));
    for (const MenuKeyCommand& command : menuKeyCommands()) {
        if (command.keys == pressed) {
            command.run(VxApp::shared());
            return true;
        }
    }
    if (key->key() == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        VxApp::shared().showHelp();
        return true;
    }
    return false;
}
