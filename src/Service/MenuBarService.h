#pragma once
// Minimal stand-in until the menu-bar service is built: only its start-up step.
#include "Util/Rx/Observable.h"

#include <QStringList>

class MenuBarService {
public:
    static MenuBarService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

    // Drops the in-memory data of these plugins (their folders were reloaded).
    void clearData(const QStringList& identifiers);

private:
    MenuBarService() = default;
};
