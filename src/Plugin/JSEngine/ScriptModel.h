#pragma once
// Plugin data handed to a native module as a script object (a menu-bar item, a
// popover, a mini-window item...) becomes the module's model here: the object
// travels as JSON and the model's own `fromJSON` decides what it accepts.
#include <JavaScriptCore/JavaScript.h>

#include <nlohmann/json.hpp>
#include <optional>

// The object as JSON; nothing for an absent value, null, undefined, an array,
// any other value that is no plain object, or an object JSON cannot hold
// (a cycle, a throwing toJSON, nesting deeper than JSONDepth::kMaxDepth). Nothing too once the
// call is stopped: the exception then holds why (script::keepIfStopped), for the native method
// to throw, and nothing more of the script is read.
std::optional<nlohmann::json> scriptObjectJSON(JSContextRef ctx, JSValueRef value, JSValueRef* exception);

// `Model` has `static std::optional<Model> fromJSON(const nlohmann::json&)`.
template <typename Model>
std::optional<Model> modelFrom(JSContextRef ctx, JSValueRef value, JSValueRef* exception) {
    const std::optional<nlohmann::json> object = scriptObjectJSON(ctx, value, exception);
    if (!object) return std::nullopt;
    return Model::fromJSON(*object);
}
