#pragma once
// Plugin data handed to a native module as a script object (a menu-bar item, a
// popover, a mini-window item...) becomes the module's model here: the object
// travels as JSON and the model's own `fromJSON` decides what it accepts.
#include <JavaScriptCore/JavaScript.h>

#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

// The texts a module shows of its data: a string under one of `keys`, in any of the object's
// objects, longer than `limit` UTF-16 units is read only up to there (one less where a
// surrogate pair would be split), so that a text of megabytes is never copied whole.
struct ShownTexts {
    std::span<const char* const> keys;
    qsizetype limit;
};

// The object as JSON, its texts cut as `shown` says when given; nothing for an absent value,
// null, undefined, an array, any other value that is no plain object, or an object JSON cannot
// hold (a cycle, a throwing toJSON, nesting deeper than JSONDepth::kMaxDepth). Nothing too once
// the call is stopped: the exception then holds why (script::keepIfStopped), for the native
// method to throw, and nothing more of the script is read.
std::optional<nlohmann::json> scriptObjectJSON(JSContextRef ctx, JSValueRef value, JSValueRef* exception,
                                               const ShownTexts* shown = nullptr);

// `Model` has `static std::optional<Model> fromJSON(const nlohmann::json&)`.
template <typename Model>
std::optional<Model> modelFrom(JSContextRef ctx, JSValueRef value, JSValueRef* exception,
                               const ShownTexts* shown = nullptr) {
    const std::optional<nlohmann::json> object = scriptObjectJSON(ctx, value, exception, shown);
    if (!object) return std::nullopt;
    return Model::fromJSON(*object);
}
