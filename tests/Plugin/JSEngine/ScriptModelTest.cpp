// A module's data read as JSON with its shown texts cut: only strings under the shown keys, at
// any depth and after toJSON, are cut, never inside a surrogate pair; what JSON cannot write
// gives nothing and throws nothing into the script.
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptModel.h"
#include "Plugin/JSEngine/ScriptValue.h"

namespace {

constexpr const char* kKeys[] = {"text", "detail"};
// The limit of 4 counts UTF-16 units: 'ab' plus an emoji is exactly 4 and stays whole, but after
// 'abc' the emoji's first half would be the fourth, so only 3 are kept.
constexpr ShownTexts kShown{kKeys, 4};

class ScriptModelTest : public ::testing::Test {
  protected:
    // Each test gets its own context, and the destructor gives back the reference taken here.
    ScriptModelTest() : ctx_(JSGlobalContextCreate(nullptr)) {}
    ~ScriptModelTest() override { JSGlobalContextRelease(ctx_); }

    // A throwing script is recorded as a failure, yet its null value is still returned. Nothing
    // protects the result from collection, so callers pass it straight on.
    JSValueRef eval(const char* source) {
        const ScriptString text(QString::fromUtf8(source));
        JSValueRef exception = nullptr;
        JSValueRef value = JSEvaluateScript(ctx_, text.ref(), nullptr, nullptr, 1, &exception);
        EXPECT_EQ(exception, nullptr) << source;
        return value;
    }

    JSGlobalContextRef ctx_;
};

TEST_F(ScriptModelTest, ShownTextsAreCutUnderTheirKeysOnly) {
    struct Case {
        const char* object;
        const char* json;
    };
    // Parentheses make the braces an object literal rather than a block. Expected keys are
    // alphabetical because nlohmann::json sorts them.
    const Case cases[] = {
        {"({text: 'abcdefgh', other: 'abcdefgh'})", R"({"other":"abcdefgh","text":"abcd"})"},
        {"({title: {text: 'abcdefgh'}, rows: [{detail: 'abcdefgh'}]})",
         R"({"rows":[{"detail":"abcd"}],"title":{"text":"abcd"}})"},
        {"({text: 'abcd'})", R"({"text":"abcd"})"},
        {"({text: 'abc\\ud83d\\ude00xyz'})", R"({"text":"abc"})"},
        {"({text: 'ab\\ud83d\\ude00xyz'})", "{\"text\":\"ab\xF0\x9F\x98\x80\"}"},
        {"({text: {toJSON: function () { return 'abcdefgh'; }}})", R"({"text":"abcd"})"},
        {"({text: 123456789, detail: null})", R"({"detail":null,"text":123456789})"},
        {"({textual: 'abcdefgh'})", R"({"textual":"abcdefgh"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        JSValueRef exception = nullptr;
        const std::optional<nlohmann::json> json = scriptObjectJSON(ctx_, eval(c.object), &exception, &kShown);
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(json->dump(), c.json);
        EXPECT_EQ(exception, nullptr);
    }
}

TEST_F(ScriptModelTest, WhatJSONCannotWriteGivesNothing) {
    // The cycle, the BigInt and the getter make JSON throw, while a toJSON returning undefined
    // yields no text without throwing. The array could be written, but is refused because it is no
    // plain object.
    for (const char* object : {"var o = {text: 'x'}; o.self = o; o", "({text: 'x', n: 1n})",
                               "({get text() { throw new Error('no'); }})", "({toJSON: function () {}})", "['a']"}) {
        SCOPED_TRACE(object);
        JSValueRef exception = nullptr;
        EXPECT_FALSE(scriptObjectJSON(ctx_, eval(object), &exception, &kShown).has_value());
        EXPECT_EQ(exception, nullptr);
    }
}

}  // namespace
