#pragma once
// A script function kept by native code (timers, events, pending requests).
// The value is protected from collection while this object lives and released
// with it; once the engine has gone, calls are dropped and nothing touches the
// context again.
#include <JavaScriptCore/JavaScript.h>

#include <QVariantList>
#include <memory>

class JSEngine;
class NativeHold;

class ScriptCallback : public std::enable_shared_from_this<ScriptCallback> {
  public:
    // Nothing when `function` is not callable.
    static std::shared_ptr<ScriptCallback> make(const std::shared_ptr<JSEngine>& engine, JSValueRef function);
    ~ScriptCallback();

    ScriptCallback(const ScriptCallback&) = delete;
    ScriptCallback& operator=(const ScriptCallback&) = delete;

    // Calls the function with the arguments through the plugin's call queue: at once when
    // the calling thread is inside the script, else on the main thread once the script is
    // free, after the calls before it. An exception goes to the engine's exception report.
    // False when the call was dropped: the engine is gone or stopped, or its backlog is full.
    // `hold`, counting what the arguments take, is kept until the call has run or was dropped.
    bool call(const QVariantList& arguments = {}, std::shared_ptr<const NativeHold> hold = {}) const;

  private:
    ScriptCallback(std::weak_ptr<JSEngine> engine, JSValueRef function)
        : engine_(std::move(engine)), function_(function) {}

    // Inside the script, on the calling thread.
    void invoke(const QVariantList& arguments) const;

    std::weak_ptr<JSEngine> engine_;
    JSValueRef function_;
};
