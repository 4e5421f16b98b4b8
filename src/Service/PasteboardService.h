#pragma once
// Minimal stand-in until the clipboard history is built: only its start-up step.
#include "Util/Rx/Observable.h"

class PasteboardService {
public:
    static PasteboardService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

private:
    PasteboardService() = default;
};
