#pragma once
// The application menu's entries that show keys, with the commands they run. The
// menus label their entries from this table, and the application answers the same
// keys in every window of its own: a menu's entries exist only while it is open.
#include <QKeySequence>
#include <QList>

class VxApp;

struct MenuKeyCommand {
    const char* titleID;  // the entry's title
    QKeySequence keys;
    void (*run)(VxApp& app);
};

const QList<MenuKeyCommand>& menuKeyCommands();
// The keys of the entry titled `titleID`; none for an entry without keys.
QKeySequence menuKeys(const char* titleID);
