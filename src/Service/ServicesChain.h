#pragma once
// The services start one after another: each set-up is called once the one
// before it has delivered its value, and the first failure ends the start.
#include <functional>
#include <vector>

#include "Util/Rx/Observable.h"

using ServiceSetup = std::function<rx::Observable<bool>()>;

rx::Observable<bool> chainServiceSetups(const std::vector<ServiceSetup>& setups);
