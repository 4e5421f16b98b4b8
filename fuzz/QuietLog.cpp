// Every fuzz target logs at the most verbose level into a sink that drops the
// lines: the parsers' log calls build their messages from the input, so those
// are exercised too, without flooding the run's output.
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto logger = std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>());
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
    return 0;
}
