#pragma once
// A native module: an object of the application exported into one plugin's
// context. Modules live in Handler/, above the services they call; the engine
// knows them only through the table it is given at set-up (ModuleTable.h).
// To add one:
//   1. derive `class FooHandler final : public ScriptModule<FooHandler>` in
//      Handler/ with `static constexpr const char* kName = "foo";` (and
//      `kScriptFile` when its resource script is not "tavo-foo.js");
//   2. list its script-callable methods in `static std::span<const HostMethod<FooHandler>> methods()`;
//   3. add `HandlerType::of<FooHandler>(services)` to the table in Handler/HandlerTypes.cpp
//      and put its resource script in resources/scripts/.
// A module that acts on the application's services derives from
// `ServedModule<FooHandler>` (Handler/ServedModule.h) instead: it is handed the
// table's services and never fetches one itself. A module that must start
// observing something once it exists (it needs its own shared pointer for that)
// offers `static std::shared_ptr<FooHandler> create(identifier, engine[, services])`,
// which the table then uses.
//
// Threads: a module's methods run in its plugin's calls, off the main thread (ScriptQueue). It is
// made off the main thread too (at set-up on the run-queue worker, or on the
// plugin's thread when first required) and destroyed on the main thread once its
// engine went. A method touches only what is safe off the main thread: pure work,
// the plugin's files, and services and facilities documented for any thread. Work
// that belongs on the main thread (windows, toasts, desktop notifications, timers,
// the network managers, the clipboard's content) is handed over with `postToMain()`
// and its answer reaches the script later through its callback, which queues it
// onto the plugin's thread. A method waits for the main thread only where its
// script API must answer at once, and then only through `runOnMainWithin()`
// (Util/RunOnMain.h), whose bound withdraws the work: while it waits the script is
// held and every call queued for the plugin waits with it. The main-thread entry
// points such work lands on assert their thread in debug builds
// (`assertMainThread()`, Util/MainThread.h).
#include <JavaScriptCore/JavaScript.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "Plugin/JSEngine/HostObject.h"

class JSEngine;

class Handler : public std::enable_shared_from_this<Handler> {
  public:
    Handler(QString identifier, std::weak_ptr<JSEngine> engine)
        : identifier_(std::move(identifier)), engine_(std::move(engine)) {}
    virtual ~Handler() = default;

    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    const QString& identifier() const { return identifier_; }
    // Null once the plugin's engine has gone; every member must then do nothing.
    std::shared_ptr<JSEngine> engine() const { return engine_.lock(); }

    // The script object through which the plugin calls this module.
    virtual JSObjectRef makeScriptObject(JSContextRef ctx, JSValueRef* exception) = 0;

  private:
    QString identifier_;
    std::weak_ptr<JSEngine> engine_;
};

// Binds the derived class's method table; defaults for the module's facts.
template <typename Derived>
class ScriptModule : public Handler {
  public:
    using Handler::Handler;

    static constexpr const char* kScriptFile = nullptr;  // nullptr: "tavo-" + name + ".js"
    static constexpr bool kBindsUnderOwnName = false;

    JSObjectRef makeScriptObject(JSContextRef ctx, JSValueRef* exception) override {
        return makeHostObject<Derived>(ctx, std::static_pointer_cast<Derived>(shared_from_this()), Derived::methods(),
                                       exception);
    }
};

// One row of the module table.
struct HandlerType {
    using Maker =
        std::function<std::shared_ptr<Handler>(const QString& identifier, const std::weak_ptr<JSEngine>& engine)>;

    QString name;
    QString scriptFile;
    bool bindsUnderOwnName = false;
    Maker make;

    // The row of module `H`. `context` (what the table's maker hands its modules,
    // such as the services they act on) is kept by the row and passed after the
    // identifier and engine to `H::create` or the constructor of a module that takes it.
    template <typename H, typename... Context>
    static HandlerType of(Context... context) {
        const QString name = QString::fromLatin1(H::kName);
        return {
            name,
            H::kScriptFile != nullptr ? QString::fromLatin1(H::kScriptFile) : QStringLiteral("tavo-%1.js").arg(name),
            H::kBindsUnderOwnName,
            [context...](const QString& identifier, const std::weak_ptr<JSEngine>& engine) -> std::shared_ptr<Handler> {
                if constexpr (requires { H::create(identifier, engine, context...); }) {
                    return H::create(identifier, engine, context...);
                } else if constexpr (std::is_constructible_v<H, const QString&, const std::weak_ptr<JSEngine>&,
                                                             const Context&...>) {
                    return std::make_shared<H>(identifier, engine, context...);
                } else if constexpr (requires { H::create(identifier, engine); }) {
                    return H::create(identifier, engine);
                } else {
                    return std::make_shared<H>(identifier, engine);
                }
            }};
    }

    // The global the module object is bound to: its plain name, or "_" and the
    // camel-cased name ("menu-bar" gives "_menuBar").
    QString globalName() const;
};

// "menu-bar" gives "menuBar": lower-cased, split at "-", pieces after the first capitalised.
QString camelCasedModuleName(const QString& name);
