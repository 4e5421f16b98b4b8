#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"

using namespace scripttest;

TEST(TavoHandler, FormatsBytesAndRefusesAppleScriptThroughTheCallback) {
    auto engine = JSEngine::create({"tavo.commands", {}, {}, false});
    ASSERT_TRUE(engine->setup());
    const std::pair<QString, QString> cases[] = {
        {"tavo._formatBytes(1536)", "2 KB"},
        {"tavo._formatBytes(1048576)", "1 MB"},
        {"tavo._formatBytes(-5)", "-5 B"},
        {"var answer; tavo._runAppleScript('beep', function (error) { answer = error; }); answer",
         "Failed to execute apple script: AppleScript is not available on this system."},
        {"tavo._openURL('')", "false"},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(eval(*engine, expression), expected) << expression.toStdString();
}
