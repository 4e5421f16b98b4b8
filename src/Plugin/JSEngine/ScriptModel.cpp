#include "Plugin/JSEngine/ScriptModel.h"

#include <algorithm>
#include <cstring>

#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/JSONDepth.h"

namespace {

// `text`'s method `name` called with `arguments`; null when the call threw.
JSValueRef callMethod(JSContextRef ctx, JSObjectRef text, const char* name, std::initializer_list<JSValueRef> arguments,
                      JSValueRef* exception) {
    const JSValueRef method = script::property(ctx, text, QString::fromLatin1(name), exception);
    if (*exception != nullptr || !JSValueIsObject(ctx, method)) return nullptr;
    return JSObjectCallAsFunction(ctx, JSValueToObject(ctx, method, nullptr), text, arguments.size(),
                                  std::data(arguments), exception);
}

// The first `count` units of the long string `member`, one less where that would split a pair.
JSValueRef leading(JSContextRef ctx, JSValueRef member, qsizetype count, JSValueRef* exception) {
    JSObjectRef text = JSValueToObject(ctx, member, exception);
    if (text == nullptr) return nullptr;
    const JSValueRef last = callMethod(ctx, text, "charCodeAt", {JSValueMakeNumber(ctx, double(count - 1))}, exception);
    if (last == nullptr) return nullptr;
    const double unit = JSValueToNumber(ctx, last, nullptr);
    const double end = unit >= 0xd800 && unit <= 0xdbff ? double(count - 1) : double(count);
    return callMethod(ctx, text, "slice", {JSValueMakeNumber(ctx, 0), JSValueMakeNumber(ctx, end)}, exception);
}

bool isShownKey(JSContextRef ctx, JSValueRef key, const ShownTexts& shown) {
    // A key longer than every shown one is not copied to be compared.
    qsizetype longest = 0;
    for (const char* name : shown.keys) longest = std::max(longest, qsizetype(std::strlen(name)));
    const std::optional<QString> name = script::toQString(ctx, key, nullptr, longest);
    return name &&
           std::ranges::any_of(shown.keys, [&](const char* shownKey) { return *name == QLatin1String(shownKey); });
}

// JSON.stringify's replacer: a long text under a shown key goes on cut, any other member as it is.
JSValueRef cutShownText(JSContextRef ctx, JSObjectRef replacer, JSObjectRef, size_t count, const JSValueRef arguments[],
                        JSValueRef* exception) {
    if (count < 2) return JSValueMakeUndefined(ctx);
    const auto& shown = *static_cast<const ShownTexts*>(JSObjectGetPrivate(replacer));
    const JSValueRef member = arguments[1];
    if (!script::longerString(ctx, member, shown.limit) || !isShownKey(ctx, arguments[0], shown)) return member;
    return leading(ctx, member, shown.limit, exception);
}

JSClassRef shownTextsReplacerClass() {
    // Immutable, and so shared by every engine.
    static JSClassRef cls = [] {
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "ShownTexts";
        definition.callAsFunction = cutShownText;
        return JSClassCreate(&definition);
    }();
    return cls;
}

// JSON.stringify(value, replacer) with the replacer cutting the shown texts: the replacer is
// native code, so that a module's data costs no script function of its own to call and compile.
JSStringRef shownJSON(JSContextRef ctx, JSValueRef value, const ShownTexts& shown, JSValueRef* thrown) {
    const JSValueRef json = script::property(ctx, JSContextGetGlobalObject(ctx), QStringLiteral("JSON"), thrown);
    const JSValueRef stringify = script::property(ctx, json, QStringLiteral("stringify"), thrown);
    if (*thrown != nullptr || !script::isFunction(ctx, stringify)) return nullptr;
    const JSValueRef arguments[] = {value,
                                    JSObjectMake(ctx, shownTextsReplacerClass(), const_cast<ShownTexts*>(&shown))};
    const JSValueRef text = JSObjectCallAsFunction(ctx, JSValueToObject(ctx, stringify, nullptr),
                                                   JSValueToObject(ctx, json, nullptr), 2, arguments, thrown);
    if (text == nullptr || !JSValueIsString(ctx, text)) return nullptr;
    return JSValueToStringCopy(ctx, text, thrown);
}

}  // namespace

std::optional<nlohmann::json> scriptObjectJSON(JSContextRef ctx, JSValueRef value, JSValueRef* exception,
                                               const ShownTexts* shown) {
    if (value == nullptr || !JSValueIsObject(ctx, value) || JSValueIsArray(ctx, value)) return std::nullopt;
    if (script::callStopped(ctx, exception)) return std::nullopt;
    JSValueRef thrown = nullptr;
    JSStringRef text =
        shown != nullptr ? shownJSON(ctx, value, *shown, &thrown) : JSValueCreateJSONString(ctx, value, 0, &thrown);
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
