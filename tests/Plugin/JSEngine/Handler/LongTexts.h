#pragma once
// Texts of megabytes a plugin hands to a surface, as script expressions, for the tests that
// check that each surface keeps them cut as a row's text is (SurfaceData::shownText). They are
// cut before anything copies them whole: by the menu bar's and the Dock's native methods as they
// read the data's JSON, by the mini window's module in script, whose native method cuts what it
// is handed directly too, once it has its JSON (kNativeCase: one far from the time limit).

#include <utility>
#include <vector>

#include "Plugin/JSEngine/ScriptTestSupport.h"

namespace longtexts {

struct LongText {
    const char* name;
    const char* expression;
};

inline constexpr LongText kCases[] = {
    {"3 MB of ASCII", "'x'.repeat(3e6)"},
    {"10 MB put together from pieces", "'ab'.repeat(2.5e6) + 'cd'.repeat(2.5e6)"},
    {"pairs across the cut", "'x'.repeat(4095) + '\\ud83d\\ude00'.repeat(1e6)"},
    {"3 MB beyond Latin-1", "'\\u20ac'.repeat(3e6)"},
    {"as long as a row keeps", "'y'.repeat(4096)"},
};

inline constexpr LongText kNativeCase = {"100 KB with pairs across the cut",
                                         "'x'.repeat(4095) + '\\ud83d\\ude00'.repeat(5e4)"};

// Each case with the function that sends it: every one of kCases through the module's
// `viaModule`, kNativeCase to the native method `native`.
inline std::vector<std::pair<LongText, QString>> sentBy(const char* viaModule, const char* native) {
    std::vector<std::pair<LongText, QString>> sent;
    for (const LongText& text : kCases) sent.emplace_back(text, QString::fromLatin1(viaModule));
    sent.emplace_back(kNativeCase, QString::fromLatin1(native));
    return sent;
}

// Sets the script's `big` to the case's text, in a call of its own; gives its first 8,192 units,
// of which a row's cut (SurfaceData::shownText) reads only the first few past the bound: the
// whole text is never copied out of the script.
inline QString made(const JSEngine& engine, const LongText& text) {
    return scripttest::eval(engine,
                            QStringLiteral("big = %1; big.slice(0, 8192)").arg(QString::fromLatin1(text.expression)));
}

}  // namespace longtexts
