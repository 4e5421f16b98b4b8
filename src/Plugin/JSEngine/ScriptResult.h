#pragma once
// The outcome of loading or evaluating something in a context: a value (which
// may be absent) or an error.
#include <JavaScriptCore/JavaScript.h>

#include <optional>

#include "Util/VxError.h"

struct ScriptResult {
    JSValueRef value = nullptr;
    std::optional<VxError> error;

    static ScriptResult of(JSValueRef value) { return {value, std::nullopt}; }
    static ScriptResult none() { return {}; }
    static ScriptResult failure(VxError error) { return {nullptr, std::move(error)}; }
};

// How an error reads in a log line: the case and its payload.
inline QString describeError(const VxError& error) {
    return error.caseName() + QStringLiteral("(\"") + error.message() + QStringLiteral("\")");
}
