#pragma once
// The process-wide registry of running script engines, one per plugin, and of
// the script events native modules register for plugins. Ending a plugin's
// engine drops its events, hot keys and cached web page with it. It keeps the
// bounds all plugins share: the CPU time of the script threads (ScriptTimeShare)
// and the memory all engines hold together (ScriptLimits::allEnginesBytes), and
// stops a plugin whose call is stuck past its time limit where the watchdog cannot
// end it (watchOverdueCalls).
//
// Nothing here holds the registry's lock while releasing an engine, dropping a
// callback or calling a script: a script thread may hold the engine while it waits
// for ours. Script threads take that lock only as a plugin starts or stops, registers
// events or passes a bound: their calls' ends and surface writes go without it. A
// collection suspends, wherever it is, every thread that ever entered its engine; the
// main thread, which takes the lock, would wait out the collection of a thread
// suspended while holding it.
#include <QHash>
#include <QSet>
#include <QVariantList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Plugin/JSEngine/JSEvent.h"
#include "Plugin/JSEngine/ModuleTable.h"
#include "Plugin/JSEngine/ScriptHotKeys.h"
#include "Plugin/JSEngine/ScriptTimeShare.h"
#include "Util/Rx/Disposable.h"

class JSEngine;
class NotificationCenter;
struct Notification;

class JSPluginCenter {
  public:
    // Orders the runs asked for against the stops of a plugin: an engine registers only
    // when its plugin was not stopped after its run was asked for.
    using RunTicket = std::uint64_t;

    // Made by the wiring on first use, following the process's notifications; never released.
    static JSPluginCenter& shared();

    // Where the plugins' "load" and "unload" are told.
    NotificationCenter& notifications() const { return notifications_; }

    // A ticket for a run asked for now, taken before the run is queued; the run's engine carries it.
    RunTicket requestRun();
    enum class Registration {
        added,
        // The plugin was stopped or reloaded after the engine's run was asked for.
        stoppedSince,
        // kMaxStuckEngines earlier engines of the plugin were stopped and still run a call that
        // cannot be ended: each keeps a thread and its heap until the application ends.
        tooManyStuck,
    };
    static constexpr int kMaxStuckEngines = 2;
    // Registers a plugin's new engine; an older one of the same plugin is torn down. Unless
    // added, nothing is registered and the engine must not run. An engine without a ticket is
    // never refused as stopped since.
    Registration addEngine(std::shared_ptr<JSEngine> engine);
    // Tears a plugin's engine down (the plugin was disabled); engines of runs asked for before never register.
    void removeEngine(const QString& pluginID);
    // Tears every engine down, at the application's end, and stops those that left the registry
    // and still run (reloaded ones finishing the calls queued before their "unload"). Engines of
    // runs asked for before, still being set up, never register: the end would wait for them.
    void removeAllEngines();
    // The plugins of a `pluginReload` notification: each gets "unload", then its engine goes,
    // as with removeEngine.
    void pluginDidReload(const Notification& notification);

    std::shared_ptr<JSEngine> engine(const QString& pluginID) const;
    std::vector<std::shared_ptr<JSEngine>> engines() const;
    // The engine is the one its plugin runs on now: not stopped, nor replaced by a reload. Any thread.
    bool isCurrent(const JSEngine& engine) const;

    // Registrations come from the engine's calls, which may still run after its plugin was
    // stopped or run again: an engine no longer its plugin's registers nothing and gets false,
    // so no key stays held, or event kept, for a script that is gone.
    bool registerHotkeyEvent(const ScriptKeyCombo& combo, const QString& eventID, const JSEngine& engine,
                             std::shared_ptr<ScriptCallback> callback);
    // Leaves the key alone when the engine is no longer its plugin's: it may be its successor's.
    void unregisterHotkeyEvent(const QString& eventID, const JSEngine& engine);
    // Without an id the event's id is the plugin identifier, "-" and the event name.
    bool registerEvent(TavoEventName name, const std::optional<QString>& eventID, const JSEngine& engine,
                       std::shared_ptr<ScriptCallback> callback, const QVariantList& params);
    void removeEvents(const QString& pluginID);
    void removeEvents(TavoEventName name, const QString& pluginID);
    void removeEvent(const QString& eventID);
    // On the main thread: calls the script back for a pressed hot key.
    void fireHotKeyEvent(const QString& eventID, const QString& pluginID);
    // On the main thread, after the clipboard changed: every plugin's change callback, with null alone.
    void firePasteboardChanged();
    std::vector<JSEvent> events(const QString& pluginID) const;

    // After the machine woke: every engine's pending timers fire once (main thread).
    void fireTimersAfterWake();

    // On a plugin's thread, as its call leaves: counts the CPU time the call took. True when
    // that plugin is to stop for it; when the scripts together took too much and another
    // plugin took the most, that one is stopped here instead.
    bool scriptTimeSpent(const QString& pluginID, std::chrono::nanoseconds spent);
    // Main thread, every kOverdueWatchInterval once an engine was added: stops each plugin
    // whose running call is past its time limit, which the watchdog could not end, and gives
    // only spare processor time to calls that outlive their engine's stop; also for engines
    // that left the registry (stopped, replaced, reloaded) while their call still runs. Never
    // waits for a script.
    void watchOverdueCalls();
    static constexpr std::chrono::milliseconds kOverdueWatchInterval{250};
    // Any thread, once what an engine holds grew: at once, on the thread that found it, while
    // the engines together hold more than ScriptLimits::allEnginesBytes, the running one holding
    // the most is stopped (a main-thread hop let scripts allocating side by side pass the bound
    // by hundreds of MiB while the main thread waited for a processor). Never waits: a check
    // running elsewhere checks again for the caller. Engines that left the registry count while
    // a call of theirs still runs: their heap goes only once it left.
    void boundEnginesMemory();

    // How that bound is measured. An engine's reading is renewed when its script runs, so a
    // plugin that grew and went quiet would keep a reading taken before its last growth: every
    // kMemoryWatchInterval, while the process is larger than the bound, every running engine's
    // reading is renewed (quiet or running elsewhere), and once the round's readings are all in
    // the bound is checked on them.
    struct MemoryMeasures {
        std::function<std::int64_t()> processBytes;  // the process's resident size
        // What an engine holds by its last reading.
        std::function<std::int64_t(const JSEngine&)> held;
        // Renews an engine's reading in its own queue, then calls `renewed` (any thread), also
        // when the engine stopped or went meanwhile: a round ends only once each of its renewals
        // reported, and acts on the round's readings alone.
        std::function<void(const std::shared_ptr<JSEngine>&, std::function<void()> renewed)> renew;
    };
    static constexpr std::chrono::seconds kMemoryWatchInterval{2};
    static MemoryMeasures liveMemoryMeasures();
    // Main thread: the live ones unless replaced (tests measure with stand-ins); a round
    // of the replaced ones still out holds back no later round.
    void setMemoryMeasures(MemoryMeasures measures);
    // Main thread: one round of that watch, run every kMemoryWatchInterval once an engine was
    // added; none starts while the last one's renewals are still out.
    void watchEnginesMemory();

    // The native modules the plugin service sets each engine up with; installed
    // once at start-up by the application, which knows the modules. Empty until then.
    void setModules(ModuleTable modules);
    ModuleTable modules() const;

    // Filled by the services once they exist.
    void setHotKeys(std::shared_ptr<ScriptHotKeys> hotKeys);
    // Null until the services installed it.
    std::shared_ptr<ScriptHotKeys> hotKeys() const;
    void setWebViewCacheDropper(std::function<void(const QString& pluginID)> drop);

  private:
    // Drops the engines of the plugins each "pluginReload" names.
    explicit JSPluginCenter(NotificationCenter& notifications);

    // Each returns what it took out, for the caller to release after unlocking.
    std::vector<JSEvent> takeEvents(const std::function<bool(const JSEvent&)>& matches);
    std::shared_ptr<JSEngine> takeEngine(const QString& pluginID, std::vector<JSEvent>& droppedEvents);
    // Takes the engine out as a stop of the plugin: no run asked for before it registers later.
    std::shared_ptr<JSEngine> takeStoppedEngine(const QString& pluginID, std::vector<JSEvent>& droppedEvents);
    // Engines that left the registry and are still alive; drops those gone.
    std::vector<std::shared_ptr<JSEngine>> leavingEngines();
    void stopLargestEnginesOverBound();
    MemoryMeasures memoryMeasures() const;

    // Recursive: the take helpers above lock it and call one another.
    mutable std::recursive_mutex lock_;
    // One hot-key bind or unbind at a time, held through the key's grab (never on the main thread):
    // an engine found current, then stopped while it grabbed, lets its key go before another binds.
    std::mutex hotKeyBinds_;
    QHash<QString, std::shared_ptr<JSEngine>> engines_;
    // Taken out of the registry (stopped, replaced, reloaded), maybe still running a call.
    std::vector<std::weak_ptr<JSEngine>> leaving_;
    QSet<QString> toldStuck_;              // plugins told their stuck engines keep them from running
    RunTicket lastTicket_ = 0;             // of every run request and stop, counting up
    QHash<QString, RunTicket> lastStops_;  // the ticket of each plugin's latest stop
    RunTicket endTicket_ = 0;              // that of the application's end, which stops every plugin
    std::vector<JSEvent> events_;
    std::mutex timeShareLock_;  // taken after lock_, if with it
    ScriptTimeShare scriptTimeShare_;
    std::mutex boundCheck_;  // only ever tried
    std::atomic<bool> checkBoundAgain_ = false;
    std::atomic<bool> watchesStarted_ = false;
    MemoryMeasures memoryMeasures_ = liveMemoryMeasures();
    // Main thread: the renewals of the watch's current round still out, counted down on any thread.
    std::shared_ptr<std::atomic<int>> renewalsOut_;
    ModuleTable modules_;
    std::shared_ptr<ScriptHotKeys> hotKeys_;
    std::function<void(const QString&)> dropWebViewCache_;
    NotificationCenter& notifications_;
    rx::DisposeBag disposeBag_;
};
