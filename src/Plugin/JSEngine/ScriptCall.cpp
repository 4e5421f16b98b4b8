/*
 * Converts a native method's arguments on demand, with one exception slot shared by all
 * conversions. Those that can run script code ask goesOn() first, so after a throw or a stop they
 * hand back an empty value.
 */
#include "Plugin/JSEngine/ScriptCall.h"

#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptValue.h"

JSValueRef ScriptCall::argument(size_t index) const {
    return index < count_ ? arguments_[index] : JSValueMakeUndefined(ctx_);
}

bool ScriptCall::isAbsent(size_t index) const { return index >= count_ || JSValueIsUndefined(ctx_, arguments_[index]); }

// The order matters: with an exception already in the slot, callStopped is not asked and cannot
// replace it.
bool ScriptCall::goesOn() { return !threw() && !script::callStopped(ctx_, exception_); }

QString ScriptCall::string(size_t index) {
    if (!goesOn()) return {};
    return script::toQString(ctx_, argument(index), exception_).value_or(QString());
}

std::optional<QString> ScriptCall::string(size_t index, qsizetype maxLength) {
    if (!goesOn()) return std::nullopt;
    return script::toQString(ctx_, argument(index), exception_, maxLength);
}

QString ScriptCall::leadingString(size_t index, qsizetype count) {
    if (!goesOn()) return {};
    return script::leadingText(ctx_, argument(index), exception_, count).value_or(QString());
}

double ScriptCall::number(size_t index) {
    if (!goesOn()) return 0;
    // A left-out argument arrives as undefined and gives NaN, unlike the 0 of a call that no
    // longer goes on.
    return JSValueToNumber(ctx_, argument(index), exception_);
}

QVariant ScriptCall::variant(size_t index) {
    if (!goesOn()) return {};
    return script::toVariant(ctx_, argument(index), exception_);
}

std::shared_ptr<ScriptCallback> ScriptCall::callback(size_t index, const std::shared_ptr<JSEngine>& engine) const {
    if (engine == nullptr || !script::isFunction(ctx_, argument(index))) return nullptr;
    return ScriptCallback::make(engine, argument(index));
}

JSValueRef ScriptCall::value(const QString& text) const { return script::makeString(ctx_, text); }

JSValueRef ScriptCall::throwError(const QString& message) {
    const JSValueRef text = script::makeString(ctx_, message);
    // Takes what making the error itself may throw, so that the slot receives just the error made
    // here.
    JSValueRef ignored = nullptr;
    JSObjectRef error = JSObjectMakeError(ctx_, 1, &text, &ignored);
    if (exception_ != nullptr) *exception_ = error;
    return undefined();
}
