#pragma once
// The engine of one running JavaScript plugin: its context, the native
// modules the script required, the resource scripts loaded into the context,
// and its timers. The engine registry holds the only lasting reference;
// modules, callbacks and timers refer to it weakly.
//
// `require(name)` resolves in this order: a name ending in ".json" is read from
// the plugin folder (a regular file of at most 16 MiB holding an object; a new
// object each time); a module of the table is bound once; the library scripts
// ("common.js", "underscore", "lodash", "lodash-internal", "moment") are loaded
// once from the resources; anything else is a script file of the plugin
// folder, evaluated on every require.
// Modules and libraries give the same object on every require (a module's is
// what its resource script evaluates to), so each file of a plugin may require
// them again. Plugin files are reached only through the plugin path sandbox.
// Every exception a call into the context raises is logged to the plugin's log
// with file, line and column (`reportException`).
//
// Every call into the script runs in the plugin's queue (`ScriptQueue`), one at a time on
// the script threads all plugins share, the entry script first. Nothing touches the
// context elsewhere once the engine runs: values kept by native code are let go there, and
// the engine's context is released there after it went, so dropping the last reference
// never waits for the script.
#include <JavaScriptCore/JavaScript.h>

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "Plugin/JSEngine/HeapCollection.h"
#include "Plugin/JSEngine/JSEngineData.h"
#include "Plugin/JSEngine/ModuleTable.h"
#include "Plugin/JSEngine/ScriptGate.h"
#include "Plugin/JSEngine/ScriptQueue.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Util/Rx/Observable.h"

class Handler;
class PluginCurrentItem;
class TimerJS;
class VxJSContext;

class JSEngine : public std::enable_shared_from_this<JSEngine> {
  public:
    static std::shared_ptr<JSEngine> create(JSEngineData data);
    ~JSEngine();

    JSEngine(const JSEngine&) = delete;
    JSEngine& operator=(const JSEngine&) = delete;

    // Makes the context and fills it with the plugin API: `console`, the
    // table's root module (`tavo`) with its script "common.js", `timerJS` and
    // the timer functions. Scripts can require the table's modules. False: do not run.
    bool setup(const ModuleTable& modules);

    // Registers the engine with the registry, queues the entry script on the plugin's
    // thread and, once it ran, announces the load on the main thread. The sequence
    // never emits; it fails when the script cannot be found or read, and completes
    // at once when the registry refuses the engine (its plugin was stopped since).
    rx::Observable<std::optional<QString>> run();

    // Hands an event to the script's `_fireEventNamed(name, moduleName, params,
    // objectID)` through the plugin's call queue (callScript). Any thread.
    void fireEvent(const QString& name, const QVariantList& params, const QString& moduleName,
                   const QString& objectID = {});

    // Every call into the script goes through this; a refused entry must not call in. The
    // call's time limit is that of events unless given (ScriptLimits::times()).
    ScriptGate::Entry enterScript() { return enterScript(ScriptLimits::times().callSeconds); }
    ScriptGate::Entry enterScript(double limitSeconds, ScriptGate::Share share = ScriptGate::Share::counted) {
        return ScriptGate::Entry(*gate_, limitSeconds, share);
    }
    // Runs `call` inside the script: at once when the calling thread is already inside it
    // (a native method answering synchronously), else on the plugin's thread, after the
    // calls before it. False: dropped (stopped, or backlog full).
    bool callScript(ScriptQueue::Call call);
    // Lets go of a value native code protected, on the plugin's thread; nothing once the
    // plugin stopped (its values go with its context). Any thread.
    void unprotectLater(JSValueRef value);
    // Counts memory a native module holds for this plugin against its bound (negative gives it back).
    void holdNative(std::int64_t bytes) { gate_->holdNative(bytes); }
    bool mayHold(std::int64_t bytes) const { return gate_->mayHold(bytes); }
    // Ends the script's running call soon and refuses later ones; the engine is being dropped.
    void requestStop();
    // Stops the plugin for a bound all plugins share (busyLimit, allEnginesLimit): logged as
    // any stop, and the engine is dropped from the registry. `measuredBytes`: for
    // allEnginesLimit, what the bound found the plugin to hold, the figure told.
    void stopFor(ScriptGate::Stop stop, std::int64_t measuredBytes = 0);
    // What the plugin holds by the last reading: its heap and what native modules hold for it.
    std::int64_t held() const { return gate_->held(); }
    // Renews that reading on the plugin's thread: at the watchdog's next look while a call
    // runs, else as a call of its own; then calls `renewed` (any thread), also when the
    // plugin stops first. Any thread; never waits.
    void renewHeld(std::function<void()> renewed);
    // Renews that reading at once, from a native method the script called (it is inside the
    // call). The last reading may be older than memory the script took over from what the
    // process had given back, which made the process no larger.
    void readHeldFromInsideCall() { gate_->readHeap(); }
    // Whether another thread is running the script right now.
    bool busyElsewhere() { return gate_->busyElsewhere(); }
    bool stopped() const { return gate_->stopRequested(); }
    // Any thread: the engine is its plugin's in the registry, read without the registry's lock.
    // Set by JSPluginCenter alone, as it registers the engine and takes it out.
    bool registered() const { return registered_; }
    void setRegistered(bool registered) { registered_ = registered; }
    // What of the engine outlives it: the last work on its thread, and its modules, which go on
    // the main thread after. Expires once all of it went.
    std::weak_ptr<const void> remains() const { return remains_; }
    // Any thread: a call that has run past its time limit and not left (native work the
    // watchdog cannot end) stops the plugin now; its thread ends the call when it can. A call
    // still there `kStuckAfterStop` after the engine's stop gets only spare processor time.
    void stopIfOverdue();
    static constexpr std::chrono::seconds kStuckAfterStop{1};
    // Any thread: a call is inside the script now (its heap is in use and cannot go).
    bool inCall() const { return gate_->inCall(); }
    // Any thread: stopped, and a call that cannot be ended still holds the engine and its thread.
    bool stuck() const { return gate_->stuckSinceStop(kStuckAfterStop); }

    // A new ArrayBuffer with a copy of the bytes; nothing (and the exception set
    // in `exception`) when it cannot be made.
    JSValueRef arrayBuffer(const QByteArray& bytes, JSValueRef* exception);

    // Logs an uncaught script exception to the plugin's log, with its location.
    void reportException(JSValueRef exception) const;

    // The resolution behind `tavo.require(name)`; undefined on failure (logged).
    JSValueRef require(const QString& name);
    ScriptResult injectLib(const QString& moduleName);
    ScriptResult loadResourceScript(const QString& fileName);
    ScriptResult readJSONFile(const QString& path);
    ScriptResult evaluateFile(const QString& path);

    const QString& identifier() const { return data_.identifier; }
    bool keepAlive() const { return data_.keepAlive; }
    const std::optional<std::uint64_t>& runTicket() const { return data_.runTicket; }
    // The plugin folder; empty until run.
    const QString& cwd() const { return cwd_; }
    JSGlobalContextRef context() const;
    const std::shared_ptr<TimerJS>& timerJS() const { return timerJS_; }

    QStringList injectedLibs() const;
    std::shared_ptr<Handler> injectedHandler(const QString& moduleName) const;
    // The required module that keeps the plugin's current item; null when none was required.
    std::shared_ptr<const PluginCurrentItem> currentItem() const;

  private:
    explicit JSEngine(JSEngineData data);

    // Logs why the gate stopped a call and drops the engine from the registry.
    void scriptStopped(ScriptGate::Stop stop, std::int64_t measuredBytes = 0);
    // On the plugin's thread: one call, inside the script, then the heap's collection when due.
    void runCall(const ScriptQueue::Call& call);
    // On the plugin's thread, after a call: collects the heap when a collection is due.
    void collectHeapWhenDue();
    void runEntryScript(const QString& text, const QString& path);
    void dispatchEvent(const QString& name, const QVariantList& params, const QString& moduleName,
                       const QString& objectID);

    // Evaluates in the global scope; an exception is reported and gives undefined.
    JSValueRef evaluate(const QString& script, const QString& sourceURL = {});
    bool setGlobal(const QString& name, JSValueRef value);
    JSValueRef global(const QString& name);
    bool isInjected(const QString& name) const;
    // What requiring a module or library gave the first time, returned again on later requires.
    void rememberExports(const QString& name, JSValueRef value);
    JSValueRef exports(const QString& name) const;
    // The entry script's path inside the plugin folder, or why it cannot run.
    std::variant<QString, VxError> entryScriptPath() const;
    // A plugin-supplied path inside the plugin folder, or the refusal.
    std::variant<QString, VxError> pluginFilePath(const QString& name) const;

    JSEngineData data_;
    std::atomic<bool> stopTold_ = false;  // why the plugin was stopped is logged once
    std::atomic<bool> registered_ = false;
    HeapCollection heapCollection_;
    std::shared_ptr<ScriptGate> gate_;  // outlives the context, whose watchdog calls it
    ScriptQueue calls_;
    std::shared_ptr<const bool> remains_ = std::make_shared<const bool>(true);
    ModuleTable modules_;  // set once in setup(), before any script runs; read-only after
    std::unique_ptr<VxJSContext> context_;
    std::shared_ptr<TimerJS> timerJS_;
    QString cwd_;
    // The subscriber of run(), told the run is over when the engine goes, so
    // that a dropped subscription of the never-emitting run is freed.
    std::weak_ptr<rx::Emitter<std::optional<QString>>> runEmitter_;

    mutable std::mutex lock_;  // guards the three members below
    QStringList injectedLibs_;
    QHash<QString, std::shared_ptr<Handler>> injectedHandlers_;
    QHash<QString, JSValueRef> exports_;  // protected while the engine lives
};
