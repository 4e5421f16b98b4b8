/*
 * Holds one fixed table of titles, keys and commands, built on the first call and shared by
 * reference afterwards; key lookups search it by title.
 */
#include "MenuBar/MenuKeyCommands.h"

#include <cstring>

#include "Service/VxApp.h"

const QList<MenuKeyCommand>& menuKeyCommands() {
    static const QList<MenuKeyCommand> commands{
        {"Menu-Preferences", QKeySequence(Qt::CTRL | Qt::Key_Comma), [](VxApp& app) { app.showPreference(); }},
        {"Debug-ShowConsole", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), [](VxApp& app) { app.showDebugConsole(); }},
        {"Menu-Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [](VxApp& app) { app.quit(); }},
    };
    return commands;
}

QKeySequence menuKeys(const char* titleID) {
    for (const MenuKeyCommand& command : menuKeyCommands()) {
        // Compares the characters, since equal literals from different source files may have
        // different addresses.
        if (std::strcmp(command.titleID, titleID) == 0) return command.keys;
    }
    return {};
}
