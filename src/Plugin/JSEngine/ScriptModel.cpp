#include "Plugin/JSEngine/ScriptModel.h"

#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/JSONDepth.h"

std::optional<nlohmann::json> scriptObjectJSON(JSContextRef ctx, JSValueRef value, JSValueRef* exception) {
    if (value == nullptr || !JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value)) return std::nullopt;
    if (script::callStopped(ctx, exception)) return std::nullopt;
    JSValueRef thrown = nullptr;
    JSStringRef text = JSValueCreateJSONString(ctx, value, 0, &thrown);
    if (text == nullptr) {
        script::keepIfStopped(ctx, thrown, exception);
        return std::nullopt;
    }
    const QByteArray utf8 = ScriptString::adopt(text).toQString().toUtf8();
    if (!JSONDepth::within(utf8)) return std::nullopt;
    nlohmann::json object = nlohmann::json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
    if (!object.is_object()) return std::nullopt;
    return object;
}
