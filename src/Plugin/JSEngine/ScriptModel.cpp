#include "Plugin/JSEngine/ScriptModel.h"

#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/JSONDepth.h"

std::optional<nlohmann::json> scriptObjectJSON(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr || !JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value)) return std::nullopt;
    JSValueRef ignored = nullptr;
    JSStringRef text = JSValueCreateJSONString(ctx, value, 0, &ignored);
    if (text == nullptr) return std::nullopt;
    const QByteArray utf8 = ScriptString::adopt(text).toQString().toUtf8();
    if (!JSONDepth::within(utf8)) return std::nullopt;
    nlohmann::json object = nlohmann::json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
    if (!object.is_object()) return std::nullopt;
    return object;
}
