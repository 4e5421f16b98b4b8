#pragma once
// The arguments of one call from a script into a native method, with the
// conversions every method needs and the way to throw back into the script.
// Once a conversion threw, or the call was stopped (script::callStopped), the later
// conversions run no script code: they give their empty value and the exception stays, for
// the method to return with it.
#include <JavaScriptCore/JavaScript.h>

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "Plugin/JSEngine/ScriptModel.h"

class JSEngine;
class ScriptCallback;

class ScriptCall {
  public:
    ScriptCall(JSContextRef ctx, size_t count, const JSValueRef* arguments, JSValueRef* exception)
        : ctx_(ctx), count_(count), arguments_(arguments), exception_(exception) {}

    JSContextRef context() const { return ctx_; }
    size_t count() const { return count_; }

    // The argument at `index`; undefined when the script passed fewer.
    JSValueRef argument(size_t index) const;
    // Missing or undefined: the script left it out.
    bool isAbsent(size_t index) const;
    // The argument's string conversion ("undefined" for undefined, as scripts
    // expect); a conversion that throws passes the exception on to the script.
    QString string(size_t index);
    // The same, or nothing, without a copy, when the text is longer than `maxLength` characters
    // (or the conversion threw).
    std::optional<QString> string(size_t index, qsizetype maxLength);
    // The first `count` characters of the argument's string conversion, of which no more is read.
    QString leadingString(size_t index, qsizetype count);
    double number(size_t index);
    // The argument as JSON data (script::toVariant).
    QVariant variant(size_t index);
    // The argument as a module's model (modelFrom), its texts cut as `shown` says when given.
    template <typename Model>
    std::optional<Model> model(size_t index, const ShownTexts* shown = nullptr) {
        if (!goesOn()) return std::nullopt;
        return modelFrom<Model>(ctx_, argument(index), exception_, shown);
    }
    // The argument as a stored callback of `engine`; null when it is absent or
    // not a function.
    std::shared_ptr<ScriptCallback> callback(size_t index, const std::shared_ptr<JSEngine>& engine) const;

    JSValueRef undefined() const { return JSValueMakeUndefined(ctx_); }
    JSValueRef value(const QString& text) const;
    JSValueRef value(bool flag) const { return JSValueMakeBoolean(ctx_, flag); }

    // Throws a script Error with the message once the native method returns.
    JSValueRef throwError(const QString& message);
    bool threw() const { return exception_ != nullptr && *exception_ != nullptr; }
    // False once a conversion threw or the call was stopped (which then throws).
    bool goesOn();

  private:
    JSContextRef ctx_;
    size_t count_;
    const JSValueRef* arguments_;
    JSValueRef* exception_;
};
