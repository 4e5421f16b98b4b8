/*
 * Keeps the running engine of each plugin together with the script events registered for it, and
 * decides which engines may start and which must stop. Starts and stops draw tickets from one
 * counter, so a run requested before a stop is refused when its engine arrives. An engine taken
 * out is remembered weakly while it leaves, because its last call may still use time and memory.
 * State is changed under lock_, while engines and callbacks are mostly called or released after it
 * is let go. Two main-thread timers watch overdue calls and the memory all engines share.
 */
#include "Plugin/JSEngine/JSPluginCenter.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

#include "Platform/ProcessMemory.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/TimerJS.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

namespace {

// Stops a dropped engine's script and lets go of it and its callbacks; what they
// hold of the script is let go on the plugin's thread, so nothing here waits.
void release(const std::shared_ptr<JSEngine>& engine, std::vector<JSEvent> events) {
    // The engine may be null: a plugin can be stopped while none is registered for it.
    if (engine) engine->requestStop();
    events.clear();
}

}  // namespace

JSPluginCenter::JSPluginCenter(NotificationCenter& notifications) : notifications_(notifications) {
    disposeBag_.add(notifications.notifications(VxAppNotification::pluginReload)
                        .subscribe([this](const Notification& notification) { pluginDidReload(notification); }));
}

// Removes the matching events and hands them to the caller, so their callbacks are destroyed after
// lock_ is let go. takeEngine calls this with lock_ already held, so that mutex has to be
// recursive.
std::vector<JSEvent> JSPluginCenter::takeEvents(const std::function<bool(const JSEvent&)>& matches) {
    std::lock_guard guard(lock_);
    std::vector<JSEvent> taken;
    // Both groups keep their order: with events A, B, C and a match on B, A and C stay and B is
    // taken.
    const auto kept =
        std::stable_partition(events_.begin(), events_.end(), [&](const JSEvent& event) { return !matches(event); });
    std::move(kept, events_.end(), std::back_inserter(taken));
    events_.erase(kept, events_.end());
    for (const JSEvent& event : taken) {
        // The key is let go with its event; otherwise it would stay grabbed with no event left to
        // answer the press.
        if (event.name == TavoEventName::onHotKey && hotKeys_) hotKeys_->unregisterHotKey(event.eventID);
    }
    return taken;
}

// Takes out the engine and what the registry keeps for its plugin in one step under lock_, so no
// other thread sees the engine gone but its events still there. The caller has to release both
// results after unlocking.
std::shared_ptr<JSEngine> JSPluginCenter::takeEngine(const QString& pluginID, std::vector<JSEvent>& droppedEvents) {
    std::lock_guard guard(lock_);
    droppedEvents = takeEvents([&](const JSEvent& event) { return event.pluginID == pluginID; });
    if (dropWebViewCache_) dropWebViewCache_(pluginID);
    {
        // Taken inside lock_. Code holding timeShareLock_ must therefore not ask for lock_, or two
        // threads could wait for each other.
        std::lock_guard timeShare(timeShareLock_);
        scriptTimeShare_.forget(pluginID);
    }
    std::shared_ptr<JSEngine> taken = engines_.take(pluginID);
    if (taken) {
        taken->setRegistered(false);
        // Clears entries of engines that are gone, so the list does not grow with each restart of
        // a plugin.
        std::erase_if(leaving_, [](const std::weak_ptr<JSEngine>& engine) { return engine.expired(); });
        leaving_.push_back(taken);
    }
    return taken;
}

// Returns strong references, so the engines cannot go while the caller looks at them. Entries
// whose engine went are dropped on the way.
std::vector<std::shared_ptr<JSEngine>> JSPluginCenter::leavingEngines() {
    std::lock_guard guard(lock_);
    std::vector<std::shared_ptr<JSEngine>> alive;
    std::erase_if(leaving_, [&](const std::weak_ptr<JSEngine>& weak) {
        std::shared_ptr<JSEngine> engine = weak.lock();
        if (engine == nullptr) return true;
        alive.push_back(std::move(engine));
        return false;
    });
    return alive;
}

std::shared_ptr<JSEngine> JSPluginCenter::takeStoppedEngine(const QString& pluginID,
                                                            std::vector<JSEvent>& droppedEvents) {
    std::lock_guard guard(lock_);
    // Recorded even when no engine is registered, so a run still being prepared is refused by
    // addEngine.
    lastStops_.insert(pluginID, ++lastTicket_);
    return takeEngine(pluginID, droppedEvents);
}

// To be drawn when the run is asked for, not when its engine is ready: the number places the
// request before or after any stop.
JSPluginCenter::RunTicket JSPluginCenter::requestRun() {
    std::lock_guard guard(lock_);
    return ++lastTicket_;
}

JSPluginCenter::Registration JSPluginCenter::addEngine(std::shared_ptr<JSEngine> engine) {
    const QString pluginID = engine->identifier();
    const std::optional<RunTicket> ticket = engine->runTicket();
    // Collected before the lock below, and held to the end of the method, so a last reference is
    // not dropped under lock_.
    const std::vector<std::shared_ptr<JSEngine>> leaving = leavingEngines();
    const auto stuck = std::count_if(leaving.cbegin(), leaving.cend(), [&](const std::shared_ptr<JSEngine>& old) {
        return old->identifier() == pluginID && old->stuck();
    });
    std::vector<JSEvent> droppedEvents;
    std::shared_ptr<JSEngine> replaced;
    {
        std::lock_guard guard(lock_);
        // If a run drew ticket 5 and the plugin was then stopped with 6, 5 < 6 refuses it; a new
        // request draws 7 and passes. A plugin never stopped has the default 0, which refuses no
        // ticket.
        if (ticket && (*ticket < lastStops_.value(pluginID) || *ticket < endTicket_)) return Registration::stoppedSince;
        if (stuck >= kMaxStuckEngines) {
            // Told once for each plugin; later refusals return the same answer without a log line.
            if (!toldStuck_.contains(pluginID)) {
                toldStuck_.insert(pluginID);
                pluginError(QStringLiteral("Not running the plugin %1: %2 earlier runs of its script were stopped but "
                                           "cannot be ended, and keep running until the application restarts.")
                                .arg(pluginID)
                                .arg(stuck),
                            pluginID);
            }
            return Registration::tooManyStuck;
        }
        // Replacing does not go through takeStoppedEngine: that would record a stop and refuse
        // runs already requested.
        if (engines_.contains(pluginID)) replaced = takeEngine(pluginID, droppedEvents);
        // Set before the pointer is moved into the table, and under lock_, so registerEvent sees
        // the flag and the table agree.
        engine->setRegistered(true);
        engines_.insert(pluginID, std::move(engine));
    }
    // The exchange lets one caller through, whichever thread adds the first engine. The timers are
    // made on the main thread because a QTimer fires in the thread it belongs to, and both watches
    // assert that thread.
    if (!watchesStarted_.exchange(true)) {
        postToMain([this] {
            // Go with the application object; the registry, which they call, is never destroyed.
            auto* memoryTimer = new QTimer(QCoreApplication::instance());
            QObject::connect(memoryTimer, &QTimer::timeout, [this] { watchEnginesMemory(); });
            memoryTimer->start(kMemoryWatchInterval);
            auto* overdueTimer = new QTimer(QCoreApplication::instance());
            QObject::connect(overdueTimer, &QTimer::timeout, [this] { watchOverdueCalls(); });
            overdueTimer->start(kOverdueWatchInterval);
        });
    }
    // The old engine and its callbacks are released outside the lock.
    release(replaced, std::move(droppedEvents));
    return Registration::added;
}

void JSPluginCenter::removeEngine(const QString& pluginID) {
    std::vector<JSEvent> droppedEvents;
    std::shared_ptr<JSEngine> removed = takeStoppedEngine(pluginID, droppedEvents);
    release(removed, std::move(droppedEvents));
}

void JSPluginCenter::removeAllEngines() {
    {
        std::lock_guard guard(lock_);
        // Set before any engine is taken out, so a run requested earlier is refused even for a
        // plugin that has no engine yet and is missed by the loop below.
        endTicket_ = ++lastTicket_;
    }
    for (const std::shared_ptr<JSEngine>& engine : engines()) removeEngine(engine->identifier());
    // Covers engines taken out earlier, such as one still waiting for its "unload" to run after a
    // reload.
    for (const std::shared_ptr<JSEngine>& engine : leavingEngines()) engine->requestStop();
}

void JSPluginCenter::pluginDidReload(const Notification& notification) {
    const auto reload = VxAppNotification::PluginReload::from(notification);
    if (!reload) return;
    for (const QString& pluginID : reload->identifiers) {
        std::vector<JSEvent> droppedEvents;
        std::shared_ptr<JSEngine> removed = takeStoppedEngine(pluginID, droppedEvents);
        // Posted while this call still holds the engine, so the script's "unload" is queued before it goes;
        // the engine stops once the calls queued before it ran.
        VxAppNotification::TavoLifecycle{pluginID}.post(notifications_, VxAppNotification::tavoOnUnload);
        // The queued call holds the engine until the stop runs. If the queue refuses it, or there
        // was no engine, release does the work at once; otherwise the events go at the end of this
        // pass.
        if (removed == nullptr || !removed->callScript([removed] { removed->requestStop(); }))
            release(removed, std::move(droppedEvents));
    }
}

std::shared_ptr<JSEngine> JSPluginCenter::engine(const QString& pluginID) const {
    std::lock_guard guard(lock_);
    return engines_.value(pluginID);
}

// A copy, so callers can loop without lock_ and remove engines while they do.
std::vector<std::shared_ptr<JSEngine>> JSPluginCenter::engines() const {
    std::lock_guard guard(lock_);
    return {engines_.cbegin(), engines_.cend()};
}

// Asks the engine object, not the plugin ID: an engine that was replaced is no longer current
// although its plugin has one registered.
bool JSPluginCenter::isCurrent(const JSEngine& engine) const { return engine.registered(); }

// Grabs the key first and registers the event second, undoing the grab if the second step fails.
// False leaves no event registered by this call.
bool JSPluginCenter::registerHotkeyEvent(const ScriptKeyCombo& combo, const QString& eventID, const JSEngine& engine,
                                         std::shared_ptr<ScriptCallback> callback) {
    const QString pluginID = engine.identifier();
    const std::shared_ptr<ScriptHotKeys> hotKeys = this->hotKeys();
    // The registry is never destroyed, so the key's press may reach it at any time.
    const auto onPress = [this, eventID, pluginID] {
        postToMain([this, eventID, pluginID] { fireHotKeyEvent(eventID, pluginID); });
    };
    // Held across both steps, so another bind or unbind cannot come between the key and its event.
    // It is taken before lock_, an order other code has to keep.
    std::lock_guard binding(hotKeyBinds_);
    if (!isCurrent(engine)) return false;
    if (!hotKeys || !hotKeys->registerHotKey(combo, eventID, onPress)) {
        logWarning(QStringLiteral("Failed to register hotkey: ") + combo.description() + QStringLiteral(" for: ") +
                   pluginID);
        return false;
    }
    // Checks again that the engine is registered, now under lock_: a stop during the grab could
    // not see an event that was not yet in the list.
    if (!registerEvent(TavoEventName::onHotKey, eventID, engine, std::move(callback), {})) {
        hotKeys->unregisterHotKey(eventID);  // stopped while it grabbed
        return false;
    }
    return true;
}

void JSPluginCenter::unregisterHotkeyEvent(const QString& eventID, const JSEngine& engine) {
    std::lock_guard binding(hotKeyBinds_);
    // An engine already taken out must not remove an event its successor registered under the same
    // ID.
    if (isCurrent(engine)) removeEvent(eventID);  // which lets its key go
}

bool JSPluginCenter::registerEvent(TavoEventName name, const std::optional<QString>& eventID, const JSEngine& engine,
                                   std::shared_ptr<ScriptCallback> callback, const QVariantList& params) {
    const QString pluginID = engine.identifier();
    // Without an ID, plugin "abc" and onLoad give "abc-onLoad", so registering the same kind again
    // replaces the earlier event.
    const QString identifier = eventID.value_or(pluginID + QLatin1Char('-') + caseName(name));
    // Declared outside the locked block, so the replaced event's callback is released after lock_
    // is let go.
    std::optional<JSEvent> replaced;
    {
        std::lock_guard guard(lock_);
        // Asked under lock_, where takeEngine clears the flag; an event added after its sweep
        // would stay behind without an engine.
        if (!isCurrent(engine)) return false;
        const auto existing = std::find_if(events_.begin(), events_.end(),
                                           [&](const JSEvent& event) { return event.eventID == identifier; });
        if (existing != events_.end()) {
            replaced = std::move(*existing);
            events_.erase(existing);
        }
        events_.push_back(JSEvent{identifier, pluginID, name, std::move(callback), params});
    }
    return true;
}

// The events returned are destroyed at the end of the statement, when lock_ is already free.
void JSPluginCenter::removeEvents(const QString& pluginID) {
    takeEvents([&](const JSEvent& event) { return event.pluginID == pluginID; });
}

void JSPluginCenter::removeEvents(TavoEventName name, const QString& pluginID) {
    takeEvents([&](const JSEvent& event) { return event.name == name && event.pluginID == pluginID; });
}

// One match is enough, since registerEvent keeps an event ID from appearing twice, across all
// plugins.
void JSPluginCenter::removeEvent(const QString& eventID) {
    bool first = true;
    takeEvents([&](const JSEvent& event) {
        if (!first || event.eventID != eventID) return false;
        first = false;
        return true;
    });
}

void JSPluginCenter::fireHotKeyEvent(const QString& eventID, const QString& pluginID) {
    assertMainThread();
    std::shared_ptr<ScriptCallback> callback;
    QVariantList params;
    {
        std::lock_guard guard(lock_);
        const auto event = std::find_if(events_.cbegin(), events_.cend(), [&](const JSEvent& candidate) {
            return candidate.pluginID == pluginID && candidate.name == TavoEventName::onHotKey &&
                   candidate.eventID == eventID;
        });
        // A press is posted to the main thread, so its event may have been removed before it
        // arrives here.
        if (event == events_.cend()) {
            logError(QStringLiteral("Failed to callback on hotkey. eventID: ") + eventID + QStringLiteral(" for: ") +
                     pluginID);
            return;
        }
        // Copied out so the callback runs without lock_ and does not depend on the event staying
        // in the list.
        callback = event->callback;
        params = event->params;
    }
    if (callback) callback->call(params);
}

void JSPluginCenter::firePasteboardChanged() {
    assertMainThread();
    // Collected first and called after unlocking, so a callback that registers or removes events
    // cannot upset the loop over events_.
    std::vector<std::shared_ptr<ScriptCallback>> callbacks;
    {
        std::lock_guard guard(lock_);
        for (const JSEvent& event : events_) {
            if (event.name == TavoEventName::onPasteboardChanged && event.callback) callbacks.push_back(event.callback);
        }
    }
    for (const auto& callback : callbacks) callback->call({QVariant::fromValue(nullptr)});
}

std::vector<JSEvent> JSPluginCenter::events(const QString& pluginID) const {
    std::lock_guard guard(lock_);
    std::vector<JSEvent> result;
    std::copy_if(events_.cbegin(), events_.cend(), std::back_inserter(result),
                 [&](const JSEvent& event) { return event.pluginID == pluginID; });
    return result;
}

void JSPluginCenter::fireTimersAfterWake() {
    assertMainThread();
    for (const std::shared_ptr<JSEngine>& engine : engines()) engine->timerJS()->fireAllAfterWake();
}

// Adds script time to the plugin's share and returns true when that same plugin is the one to
// stop, which is left to the caller. When the share names another plugin, that one is stopped here
// and the answer is false.
bool JSPluginCenter::scriptTimeSpent(const QString& pluginID, std::chrono::nanoseconds spent) {
    std::optional<QString> longest;
    {
        // Let go before engine() below takes lock_, which keeps to the order used in takeEngine.
        std::lock_guard timeShare(timeShareLock_);
        longest = scriptTimeShare_.add(pluginID, spent);
    }
    if (!longest) return false;
    if (*longest == pluginID) return true;
    if (const std::shared_ptr<JSEngine> other = engine(*longest)) other->stopFor(ScriptGate::Stop::busyLimit);
    return false;
}

void JSPluginCenter::watchOverdueCalls() {
    assertMainThread();
    for (const std::shared_ptr<JSEngine>& engine : engines()) engine->stopIfOverdue();
    // Engines taken out are watched too, since a call can still be running after the engine left
    // the table.
    for (const std::shared_ptr<JSEngine>& engine : leavingEngines()) engine->stopIfOverdue();
}

void JSPluginCenter::boundEnginesMemory() {
    // One check at a time, and none waits for another: a thread that finds one running leaves
    // it to check again on the newer readings.
    checkBoundAgain_ = true;
    // The flag is set before the lock is tried, so no request is lost. If a thread finds the lock
    // taken, the holder sees its flag in the inner loop; if the holder had just left that loop, it
    // reads the flag again after unlocking and starts over.
    while (checkBoundAgain_ && boundCheck_.try_lock()) {
        while (checkBoundAgain_.exchange(false)) stopLargestEnginesOverBound();
        boundCheck_.unlock();
    }
}

// With an assumed bound of 100 and engines holding 70, 40 and 20, the total is 130: the 70 is
// stopped, 60 remain, and the others keep running. A total exactly at the bound stops none.
void JSPluginCenter::stopLargestEnginesOverBound() {
    const MemoryMeasures measures = memoryMeasures();
    std::vector<std::pair<std::shared_ptr<JSEngine>, std::int64_t>> running;
    std::int64_t total = 0;
    // A stopped engine's heap goes with it once its call, if any, returned; one that cannot be
    // ended keeps it.
    for (const std::shared_ptr<JSEngine>& engine : leavingEngines()) {
        // This memory counts against the bound but cannot be won back by stopping the engine
        // again, so it leaves less room for the running ones.
        if (engine->inCall()) total += measures.held(*engine);
    }
    for (std::shared_ptr<JSEngine>& engine : engines()) {
        if (engine->stopped()) continue;  // its memory goes with it
        const std::int64_t held = measures.held(*engine);
        total += held;
        running.emplace_back(std::move(engine), held);
    }
    // Largest first: the fewest plugins lose their engines.
    std::sort(running.begin(), running.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [engine, held] : running) {
        if (total <= ScriptLimits::allEnginesBytes) break;
        engine->stopFor(ScriptGate::Stop::allEnginesLimit, held);
        // Counted as gone at once, without waiting for the engine's call to return.
        total -= held;
    }
}

// The measures that read the real process and engines; setMemoryMeasures can put others in their
// place.
JSPluginCenter::MemoryMeasures JSPluginCenter::liveMemoryMeasures() {
    return {
        .processBytes = &processResidentBytes,
        .held = [](const JSEngine& engine) { return engine.held(); },
        .renew = [](const std::shared_ptr<JSEngine>& engine,
                    std::function<void()> renewed) { engine->renewHeld(std::move(renewed)); },
    };
}

void JSPluginCenter::setMemoryMeasures(MemoryMeasures measures) {
    assertMainThread();
    // Gives up a round still out, so the next watch does not wait for it. Its callbacks hold their
    // own reference to the old counter and stay valid.
    renewalsOut_.reset();
    std::lock_guard guard(lock_);
    memoryMeasures_ = std::move(measures);
}

JSPluginCenter::MemoryMeasures JSPluginCenter::memoryMeasures() const {
    std::lock_guard guard(lock_);
    return memoryMeasures_;
}

void JSPluginCenter::watchEnginesMemory() {
    assertMainThread();
    // Starting a new round now would replace the counter and let two rounds of readings overlap.
    if (renewalsOut_ && *renewalsOut_ > 0) return;  // a large heap takes a while to read
    const MemoryMeasures measures = memoryMeasures();
    // A process within the bound has no engines beyond it.
    if (measures.processBytes() <= ScriptLimits::allEnginesBytes) return;
    std::vector<std::shared_ptr<JSEngine>> running = engines();
    std::erase_if(running, [](const std::shared_ptr<JSEngine>& engine) { return engine->stopped(); });
    // Set to the full number before the first renewal is asked for, because an answer may come at
    // once: counting up in the loop could reach zero after one engine. With three engines it goes
    // 3, 2, 1, 0, and the last answer makes the check.
    renewalsOut_ = std::make_shared<std::atomic<int>>(int(running.size()));
    // Checked once on the round's readings together: checked on some renewed and others as old
    // as their engine's last growth, the bound could stop a smaller engine before the largest.
    for (const std::shared_ptr<JSEngine>& engine : running) {
        // May run on any thread, hence the atomic counter; the captured copy keeps it alive after
        // renewalsOut_ changes.
        measures.renew(engine, [this, out = renewalsOut_] {
            if (--*out == 0) boundEnginesMemory();
        });
    }
}

void JSPluginCenter::setModules(ModuleTable modules) {
    std::lock_guard guard(lock_);
    modules_ = std::move(modules);
}

// A copy, so a later setModules does not change a table already handed out.
ModuleTable JSPluginCenter::modules() const {
    std::lock_guard guard(lock_);
    return modules_;
}

void JSPluginCenter::setHotKeys(std::shared_ptr<ScriptHotKeys> hotKeys) {
    std::lock_guard guard(lock_);
    hotKeys_ = std::move(hotKeys);
}

// The shared pointer keeps the object usable outside lock_ even if setHotKeys replaces it
// meanwhile.
std::shared_ptr<ScriptHotKeys> JSPluginCenter::hotKeys() const {
    std::lock_guard guard(lock_);
    return hotKeys_;
}

// The function is run by takeEngine with lock_ held, on whichever thread takes the engine out, so
// it must not wait for a thread that needs the registry.
void JSPluginCenter::setWebViewCacheDropper(std::function<void(const QString& pluginID)> drop) {
    std::lock_guard guard(lock_);
    dropWebViewCache_ = std::move(drop);
}
