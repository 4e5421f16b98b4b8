#pragma once
// Minimal stand-in until application search is built: only its start-up step.
#include "Util/Rx/Observable.h"

class AppSearchService {
public:
    static AppSearchService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

private:
    AppSearchService() = default;
};
