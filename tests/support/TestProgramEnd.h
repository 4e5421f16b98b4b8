#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Util/HostThreads.h"
#include "support/TestEnvironment.h"

// The threads the tests left running (plugins' script threads) end before the program's
// statics go, as at the application's end. One that does not end in time, a call a test
// left stuck for good, would use the statics as they go: the program then ends without
// destroying them.
inline int endTestProgram(int status, TestEnvironment& environment) {
    if (HostThreads::endAll(std::chrono::steady_clock::now() + std::chrono::seconds(10))) return status;
    std::fputs("A thread the tests started still runs: ending without destroying statics.\n", stderr);
    environment.removeNow();
    std::fflush(nullptr);
    std::_Exit(status);
}
