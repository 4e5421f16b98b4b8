#pragma once
// Minimal stand-in until plugin management is built: a start-up step that finds no plugins.
#include "Util/Rx/Observable.h"

class PluginService {
public:
    static PluginService& shared();

    // Delivers true and completes.
    rx::Observable<bool> setup();

private:
    PluginService() = default;
};
