/*
 * Keeps a script function protected and calls it through its engine's queue. Both call() overloads
 * end in one closure that runs invoke(), and the destructor leaves the unprotecting to the engine.
 * The engine is held weakly, so call(), invoke() and the destructor lock it first and do nothing
 * once it is gone.
 */
#include "Plugin/JSEngine/ScriptCallback.h"

#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptValue.h"

std::shared_ptr<ScriptCallback> ScriptCallback::make(const std::shared_ptr<JSEngine>& engine, JSValueRef function) {
    if (engine == nullptr || engine->context() == nullptr) return nullptr;
    JSContextRef ctx = engine->context();
    if (!script::isFunction(ctx, function)) return nullptr;
    JSValueProtect(ctx, function);
    return std::shared_ptr<ScriptCallback>(new ScriptCallback(engine, function));
}

ScriptCallback::~ScriptCallback() {
    // With the engine gone its virtual machine goes too, and the value with it.
    if (const std::shared_ptr<JSEngine> engine = engine_.lock()) engine->unprotectLater(function_);
}

namespace {

void appendVariants(JSContextRef ctx, const QVariantList& arguments, script::ProtectedValues& values) {
    for (const QVariant& argument : arguments) values.append(script::fromVariant(ctx, argument));
}

}  // namespace

bool ScriptCallback::call(const QVariantList& arguments, std::shared_ptr<const NativeHold> hold) const {
    return call(
        [arguments](JSContextRef ctx, script::ProtectedValues& values) {
            appendVariants(ctx, arguments, values);
            return true;
        },
        {}, std::move(hold));
}

bool ScriptCallback::call(ArgumentMaker make, QVariantList fallback, std::shared_ptr<const NativeHold> hold) const {
    const std::shared_ptr<JSEngine> engine = engine_.lock();
    if (engine == nullptr) return false;
    // The closure shares ownership of this callback, so the function stays protected until the
    // call has run, even when the caller drops its last reference meanwhile.
    return engine->callScript([self = shared_from_this(), make = std::move(make), fallback = std::move(fallback),
                               hold = std::move(hold)] { self->invoke(make, fallback); });
}

void ScriptCallback::invoke(const ArgumentMaker& make, const QVariantList& fallback) const {
    const std::shared_ptr<JSEngine> engine = engine_.lock();
    if (engine == nullptr || engine->context() == nullptr) return;
    JSContextRef ctx = engine->context();
    script::ProtectedValues made(ctx);
    // A list of its own for the fallback: if make appends two values and then fails, the function
    // still gets the fallback's values alone.
    script::ProtectedValues fallen(ctx);
    const bool madeAll = make(ctx, made);
    if (!madeAll) appendVariants(ctx, fallback, fallen);
    const script::ProtectedValues& values = madeAll ? made : fallen;
    JSValueRef exception = nullptr;
    // When the conversion fails the call is skipped, and its exception is reported by the same
    // check as one thrown by the function.
    JSObjectRef function = JSValueToObject(ctx, function_, &exception);
    if (function != nullptr) JSObjectCallAsFunction(ctx, function, nullptr, values.size(), values.data(), &exception);
    if (exception != nullptr) engine->reportException(exception);
}
