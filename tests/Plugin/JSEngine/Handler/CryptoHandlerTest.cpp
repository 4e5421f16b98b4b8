/*
 * Runs expressions against the script-side crypto module inside a plugin's engine and compares the
 * returned strings with known digests and Base64 texts. The fixture starts a plugin for each test,
 * whose entry script loads the module into a global that the later expressions use, and stops it
 * afterwards. A refused input gives an empty string, just as empty input does, so the Base64 cases
 * also check the log to tell the two apart.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "crypto.handler.plugin";

class CryptoHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    // Runs even when the assertion in SetUp failed, which skips only the test body.
    void TearDown() override { stopPlugin(kPlugin); }

    QString run(const QString& expression) const { return eval(*engine, expression); }

    TempPlugin plugin{"var crypto = require('crypto');"};
    std::shared_ptr<JSEngine> engine;
};

TEST_F(CryptoHandlerTest, DigestsOfUtf8BytesAndNothingForEmptyText) {
    const std::pair<const char*, const char*> cases[] = {
        {"crypto.md5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
        {"crypto.sha1('abc')", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"crypto.sha224('abc')", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {"crypto.sha256('abc')", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"crypto.sha384('abc').length", "96"},
        {"crypto.sha512('abc').length", "128"},
        {"crypto.md5('\\u00e9')", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // over the bytes c3 a9
        {"crypto.md5('')", ""},
        {"crypto.sha256('')", ""},
        {"crypto.sha512('')", ""},
        {"crypto.md5('\\ud800')", ""},
    };
    for (const auto& [call, result] : cases) EXPECT_EQ(run(call), result) << call;
}

TEST_F(CryptoHandlerTest, Base64IsStrict) {
    const struct {
        const char* call;
        const char* result;
        bool logged;
    } cases[] = {
        {"crypto.base64Encode('abc')", "YWJj", false},
        {"crypto.base64Encode('')", "", false},
        {"crypto.base64Encode('\\u00e9t\\u00e9')", "w6l0w6k=", false},
        {"crypto.base64Encode('\\udc00')", "", true},  // a lone surrogate has no UTF-8 form
        {"crypto.base64Decode('YWJj')", "abc", false},
        {"crypto.base64Decode('w6l0w6k=')", "\xc3\xa9t\xc3\xa9", false},
        {"crypto.base64Decode('')", "", false},
        {"crypto.base64Decode('YWI')", "", true},          // unpadded
        {"crypto.base64Decode('YWJj\\nYWJj')", "", true},  // line break
        {"crypto.base64Decode('YQ==YQ==')", "", true},     // "=" inside
        {"crypto.base64Decode('YW=j')", "", true},
        {"crypto.base64Decode('YW_j')", "", true},  // the URL alphabet
        {"crypto.base64Decode('/w==')", "", true},  // the byte ff is no UTF-8
        {"crypto.base64Decode('7aCA')", "", true},  // an encoded surrogate is no UTF-8 either
    };
    for (const auto& c : cases) {
        // A new capture for each case, made before the call, keeps a failure logged by one case
        // from counting for the next.
        LogCapture log;
        EXPECT_EQ(run(c.call), QString::fromUtf8(c.result)) << c.call;
        const bool logged =
            log.contains("Failed to encode string to Base64") || log.contains("Failed to decode Base64 to string");
        EXPECT_EQ(logged, c.logged) << c.call;
    }
}

}  // namespace
