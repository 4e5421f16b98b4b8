#pragma once
// A script function kept by native code (timers, events, pending requests).
// The value is protected from collection while this object lives and released
// with it, as a call in the plugin's queue on the script threads (any thread may
// drop it; none waits); once the engine has gone, calls are dropped and nothing
// touches the context again.
#include <JavaScriptCore/JavaScript.h>

#include <QVariantList>
#include <functional>
#include <memory>

class JSEngine;
class NativeHold;
namespace script {
class ProtectedValues;
}

class ScriptCallback : public std::enable_shared_from_this<ScriptCallback> {
  public:
    // Nothing when `function` is not callable.
    static std::shared_ptr<ScriptCallback> make(const std::shared_ptr<JSEngine>& engine, JSValueRef function);
    ~ScriptCallback();

    ScriptCallback(const ScriptCallback&) = delete;
    ScriptCallback& operator=(const ScriptCallback&) = delete;

    // Calls the function with the arguments through the plugin's call queue: at once when
    // the calling thread is inside the script, else in the plugin's queue on the script
    // threads, after the calls before it. An exception goes to the engine's exception report.
    // False when the call was dropped: the engine is gone or stopped, or its backlog is full.
    // `hold`, counting what the arguments take, is kept until the call has run or was dropped.
    bool call(const QVariantList& arguments = {}, std::shared_ptr<const NativeHold> hold = {}) const;

    // Makes the call's arguments in the engine's context; false when it could not
    // (a value the context refused to make).
    using ArgumentMaker = std::function<bool(JSContextRef, script::ProtectedValues&)>;
    // Calls with the arguments `make` gives inside the script, or, when it could not make
    // them, with `fallback`; queued and answered as `call` above. `make` runs later on
    // another thread, so it must own what it reads.
    bool call(ArgumentMaker make, QVariantList fallback, std::shared_ptr<const NativeHold> hold = {}) const;

  private:
    ScriptCallback(std::weak_ptr<JSEngine> engine, JSValueRef function)
        : engine_(std::move(engine)), function_(function) {}

    // Inside the script, on the calling thread.
    void invoke(const ArgumentMaker& make, const QVariantList& fallback) const;

    std::weak_ptr<JSEngine> engine_;
    JSValueRef function_;
};
