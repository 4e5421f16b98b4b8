#pragma once
// A script value as one of the plugin data records (anything with
// `static std::optional<R> fromJSON(const nlohmann::json&)`): the value goes
// through its JSON form, so only what JSON can express reaches the record.
#include <JavaScriptCore/JavaScript.h>

#include <nlohmann/json.hpp>
#include <optional>

namespace script {

// The value's JSON form; nothing for undefined, functions, cycles and anything
// else JSON.stringify refuses (a thrown exception is swallowed).
std::optional<nlohmann::json> toJSON(JSContextRef ctx, JSValueRef value);

template <typename R>
std::optional<R> mapRecord(JSContextRef ctx, JSValueRef value) {
    const std::optional<nlohmann::json> json = toJSON(ctx, value);
    return json ? R::fromJSON(*json) : std::nullopt;
}

}  // namespace script
