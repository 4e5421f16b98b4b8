#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Util/LogFanOut.h"
#include "support/LogCapture.h"

// Destinations come and go, each dropped by its last holder right after, while another thread
// logs through the fan-out: that thread's walk keeps the list it took and every destination on
// it (under AddressSanitizer a walk over a released list is a use after free), and a destination
// that stays gets every line.
TEST(LogFanOut, DestinationsComeAndGoWhileAnotherThreadLogs) {
    constexpr int kLines = 100000;
    LogFanOut fanOut;
    const auto staying = std::make_shared<CapturingSink>();
    fanOut.add(staying);
    std::atomic<bool> logged = false;
    std::thread logging([&] {
        const spdlog::details::log_msg message("test", spdlog::level::info, "line");
        for (int line = 0; line < kLines; ++line) fanOut.log(message);
        logged = true;
    });
    int passed = 0;
    while (!logged) {
        auto passing = std::make_shared<CapturingSink>();
        fanOut.add(passing);
        fanOut.remove(passing);
        ++passed;
    }
    logging.join();
    EXPECT_EQ(staying->lines().size(), std::size_t(kLines));
    EXPECT_GT(passed, 0);
}
