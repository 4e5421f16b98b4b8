#include "App/AppKeyCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "MenuBar/MenuKeyCommands.h"
#include "Service/VxApp.h"

namespace {

// Whether the focused widget wants the key itself, asked as a shortcut would ask it
// (a line edit takes Ctrl+K to delete to the end of the line).
bool focusedWidgetTakes(const QKeyEvent& key) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return false;
    QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    ask.ignore();
    QCoreApplication::sendEvent(focused, &ask);
    return ask.isAccepted();
}

}  // namespace

AppKeyCommands::AppKeyCommands(PassingKeys passingKeys) : passingKeys_(std::move(passingKeys)) {
    QCoreApplication::instance()->installEventFilter(this);
}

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
    // Passing entries all have Ctrl keys; plain typing never asks the focused widget twice.
    if (!passingKeys_ || !modifiers.testFlag(Qt::ControlModifier) || focusedWidgetTakes(*key)) return false;
    return passingKeys_(pressed);
}
