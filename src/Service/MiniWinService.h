#pragma once
// Minimal stand-in until the mini-window service is built: only its start-up step.
#include "Util/Rx/Observable.h"

class MiniWinService {
public:
    static MiniWinService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

private:
    MiniWinService() = default;
};
