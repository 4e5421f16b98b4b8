#pragma once
// A script function kept by native code (timers, events, pending requests).
// The value is protected from collection while this object lives and released
// with it; once the engine has gone, calls are dropped and nothing touches the
// context again.
#include <JavaScriptCore/JavaScript.h>

#include <QVariantList>
#include <functional>
#include <memory>

class JSEngine;
namespace script {
class ProtectedValues;
}

class ScriptCallback {
  public:
    // Nothing when `function` is not callable.
    static std::shared_ptr<ScriptCallback> make(const std::shared_ptr<JSEngine>& engine, JSValueRef function);
    ~ScriptCallback();

    ScriptCallback(const ScriptCallback&) = delete;
    ScriptCallback& operator=(const ScriptCallback&) = delete;

    // Calls the function with the arguments on the calling thread; an exception
    // goes to the engine's exception report. Returns false when the engine is gone,
    // stopped, or running on another thread (the main thread does not wait for it).
    bool call(const QVariantList& arguments = {}) const;

    // Makes the call's arguments in the engine's context; false when it could not
    // (a value the context refused to make).
    using ArgumentMaker = std::function<bool(JSContextRef, script::ProtectedValues&)>;
    // Calls with the arguments `make` gives, or, when it could not make them, with
    // `fallback`; returns as `call` does.
    bool call(const ArgumentMaker& make, const QVariantList& fallback) const;

  private:
    ScriptCallback(std::weak_ptr<JSEngine> engine, JSValueRef function)
        : engine_(std::move(engine)), function_(function) {}

    std::weak_ptr<JSEngine> engine_;
    JSValueRef function_;
};
