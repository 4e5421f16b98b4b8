#pragma once
// Minimal stand-in until the menu-bar service is built: only its start-up step.
#include "Util/Rx/Observable.h"

class MenuBarService {
public:
    static MenuBarService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

private:
    MenuBarService() = default;
};
