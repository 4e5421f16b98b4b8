/*
 * Converts a script value to an nlohmann value by having the engine write it as JSON text, which
 * is then parsed again.
 */
#include "Plugin/JSEngine/ScriptRecord.h"

#include "Plugin/JSEngine/ScriptValue.h"

namespace script {

std::optional<nlohmann::json> toJSON(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr) return std::nullopt;
    JSValueRef exception = nullptr;
    JSStringRef text = JSValueCreateJSONString(ctx, value, 0, &exception);
    if (text == nullptr || exception != nullptr) {
        if (text != nullptr) JSStringRelease(text);
        return std::nullopt;
    }
    const QByteArray utf8 = ScriptString::adopt(text).toQString().toUtf8();
    // The final false turns parse exceptions off, so bad text gives a discarded value instead.
    nlohmann::json json = nlohmann::json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace script
