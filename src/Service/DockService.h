#pragma once
// Minimal stand-in until the Dock service is built: only its start-up step.
#include "Util/Rx/Observable.h"

class DockService {
public:
    static DockService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

private:
    DockService() = default;
};
