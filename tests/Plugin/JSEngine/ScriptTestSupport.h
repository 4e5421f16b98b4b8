#pragma once
// Helpers for script-engine tests: temporary plugin folders, running a plugin
// as the plugin service would, evaluating expressions in its context.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

#include "App/Wiring/LiveModuleServices.h"
#include "Plugin/JSEngine/Handler/HandlerTypes.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptLimits.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/NotificationCenter.h"
#include "support/DrainMain.h"

// Exported by JavaScriptCore without a public header.
extern "C" JS_EXPORT JSObjectRef JSGetMemoryUsageStatistics(JSContextRef context);

namespace scripttest {

inline QString fixture(const QString& name) { return QStringLiteral(TAVO_TEST_FIXTURES "/plugins/") + name; }

// A plugin folder of its own with the given files.
class TempPlugin {
  public:
    explicit TempPlugin(const QString& indexScript = QString()) {
        if (!indexScript.isNull()) write(QStringLiteral("index.js"), indexScript);
    }
    void write(const QString& name, const QString& content) const {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(content.toUtf8());
    }
    QString folder() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

// The native modules acting on `services` alone (a test's own facilities, or the
// live set with some replaced). Every plugin's root module hears its life cycle
// through a notification centre: the process's one unless `services` names another.
inline ModuleTable modulesWith(ModuleServices services) {
    if (!services.notificationCenter) services.notificationCenter = &NotificationCenter::defaultCenter;
    return nativeModules(std::make_shared<const ModuleServices>(std::move(services)));
}

// The native modules handed no service: for plugins that use no module acting on one.
inline const ModuleTable& unservedModules() {
    static const ModuleTable modules = modulesWith({});
    return modules;
}

// The native modules acting on the application's own services.
inline const ModuleTable& liveModules() {
    static const ModuleTable modules = nativeModules(liveModuleServices());
    return modules;
}

// Generous: a loaded machine may give a script's thread a small share of a processor.
inline bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 30000); }

// Limits a test sets for itself, the usual ones again after it.
class ScopedTimes {
  public:
    explicit ScopedTimes(ScriptLimits::Times times) : saved_(ScriptLimits::times()) { ScriptLimits::setTimes(times); }
    ~ScopedTimes() { ScriptLimits::setTimes(saved_); }
    ScopedTimes(const ScopedTimes&) = delete;
    ScopedTimes& operator=(const ScopedTimes&) = delete;

  private:
    ScriptLimits::Times saved_;
};

// Whether the calls queued for the plugin's thread before this one have run (or the plugin stopped).
inline bool waitForQueuedCalls(JSEngine& engine) {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    if (!engine.callScript([ran] { *ran = true; })) return engine.stopped();
    return waitFor([&] { return *ran || engine.stopped(); });
}

// Set up with `modules` and run the way the plugin service does, once its entry script ran (or
// the plugin stopped); null when set-up failed.
inline std::shared_ptr<JSEngine> runPlugin(const ModuleTable& modules, const QString& identifier, const QString& folder,
                                           const QString& script = QStringLiteral("index.js")) {
    auto engine = JSEngine::create({identifier, folder, script, false});
    if (!engine->setup(modules)) return nullptr;
    engine->run().subscribe([](const std::optional<QString>&) {});
    waitForQueuedCalls(*engine);
    return engine;
}

// The string conversion of an expression's value in the plugin's context. It runs on the test's
// thread as a call of its own through the engine's gate once the calls queued for the plugin
// before it ran, so its time limit counts from its own start; where the gate refuses (a stopped
// engine) it runs anyway, and the gate ends it.
inline QString eval(const JSEngine& engine, const QString& expression) {
    waitForQueuedCalls(const_cast<JSEngine&>(engine));
    const ScriptGate::Entry entry = const_cast<JSEngine&>(engine).enterScript();
    const ScriptString text(expression);
    JSValueRef exception = nullptr;
    JSValueRef value = JSEvaluateScript(engine.context(), text.ref(), nullptr, nullptr, 1, &exception);
    JSValueRef ignored = nullptr;
    // Whole, where a log line's description would cut it.
    return script::toQString(engine.context(), exception != nullptr ? exception : value, &ignored)
        .value_or(QStringLiteral("<value without description>"));
}

// One of JavaScriptCore's figures of the plugin's heap ("heapCapacity", "protectedObjectCount", ...).
inline double heapStatistic(const JSEngine& engine, const QString& name) {
    JSValueRef ignored = nullptr;
    JSValueRef value = script::property(engine.context(), JSGetMemoryUsageStatistics(engine.context()), name, &ignored);
    return JSValueToNumber(engine.context(), value, nullptr);
}

// How many values native code keeps protected from the collector of the plugin's heap.
inline int protectedValueCount(const JSEngine& engine) {
    return static_cast<int>(heapStatistic(engine, QStringLiteral("protectedObjectCount")));
}

// Drops the plugin's engine and lets its queued work finish.
inline void stopPlugin(const QString& identifier) {
    JSPluginCenter::shared().removeEngine(identifier);
    drainMain();
}

// As stopPlugin(), letting go of the test's reference too, and waits until all of the engine
// went: for tests that then take away the services its modules use.
inline bool stopPluginAndAwaitItsEnd(std::shared_ptr<JSEngine>& engine) {
    const std::weak_ptr<const void> remains = engine->remains();
    const QString identifier = engine->identifier();
    engine.reset();
    stopPlugin(identifier);
    return waitFor([&] { return remains.expired(); });
}

}  // namespace scripttest
