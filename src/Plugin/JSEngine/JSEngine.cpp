#include "Plugin/JSEngine/JSEngine.h"

#include <QFileInfo>

#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/PluginCurrentItem.h"
#include "Plugin/JSEngine/ScriptText.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Plugin/JSEngine/TimerJS.h"
#include "Plugin/JSEngine/VxJSContext.h"
#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/VxAppNotifications.h"

namespace {

// How far past its limit, in processor time, a call still running counts as stuck.
constexpr double kStuckPastLimitSeconds = 1.0;
// A heap from which the memory freed with its engine is given back at once.
constexpr std::int64_t kLargeHeapBytes = ScriptLimits::heapBytes / 8;

// Browser-style timer functions over `timerJS`; intervals are cleared through
// `timerJS.clearInterval` or `clearTimeout`.
const QString kTimerFunctions = QStringLiteral(
    "function setTimeout(callback, ms) { return timerJS.setTimeout(callback, ms); }\n"
    "function clearTimeout(identifier) { timerJS.clearTimeout(identifier); }\n"
    "function setInterval(callback, ms) { return timerJS.setInterval(callback, ms); }\n");

// Put before the script's first line, not on a line of its own, so reported line
// numbers match the file; its semicolon keeps a file that starts with "(" or "["
// from being read as a continuation of it.
const QString kStrictDirective = QStringLiteral("\"use strict\";");

}  // namespace

std::shared_ptr<JSEngine> JSEngine::create(JSEngineData data) {
    std::shared_ptr<JSEngine> engine(new JSEngine(std::move(data)));
    engine->timerJS_ = std::make_shared<TimerJS>(engine);
    return engine;
}

JSEngine::JSEngine(JSEngineData data)
    : data_(std::move(data)),
      gate_(std::make_shared<ScriptGate>(
          ScriptGate::Hooks{.stopped = [this](ScriptGate::Stop stop) { scriptStopped(stop); },
                            .spent =
                                [this](std::chrono::nanoseconds spent) {
                                    return JSPluginCenter::shared().scriptTimeSpent(identifier(), spent);
                                },
                            .grew = [] { JSPluginCenter::shared().boundEnginesMemory(); }})),
      calls_(data_.identifier) {}

void JSEngine::requestStop() {
    gate_->requestStop();
    calls_.clear();
}

void JSEngine::stopFor(ScriptGate::Stop stop, std::int64_t measuredBytes) {
    // Told first: whoever sees the engine stopped finds its reason logged.
    scriptStopped(stop, measuredBytes);
    requestStop();
}

void JSEngine::stopIfOverdue() {
    if (!stopped() && gate_->overdueOnItsThread()) stopFor(ScriptGate::Stop::timeLimit);
    // The watchdog ends a script within a tenth of a second of processor time past its limit. A
    // call still running a second later is what it cannot end (native work, or promise jobs that
    // each start its clock again): the thread may never come back, and only spare time is its.
    if (gate_->overdueOnItsThread(kStuckPastLimitSeconds) || stuck()) calls_.runOnlyWhenIdle();
}

void JSEngine::renewHeld(std::function<void()> renewed) {
    gate_->requestReading(std::move(renewed));
    // A call running now reads at the watchdog's next look; else this call does.
    const bool queued = calls_.push([weak = weak_from_this()] {
        const std::shared_ptr<JSEngine> self = weak.lock();
        if (self == nullptr) return;
        if (const ScriptGate::Entry entry = self->enterScript()) self->gate_->readHeapIfAsked();
    });
    if (!queued) gate_->answerReadings();
}

void JSEngine::scriptStopped(ScriptGate::Stop stop, std::int64_t measuredBytes) {
    // A bound all plugins share may stop the plugin from another thread while its running call
    // ends at a bound of its own: the first reason is the one told.
    if (stop != ScriptGate::Stop::requested && stopTold_.exchange(true)) return;
    switch (stop) {
        case ScriptGate::Stop::none:
        case ScriptGate::Stop::requested:
            logInfo(QStringLiteral("Stopped the running script of plugin: ") + identifier());
            return;
        case ScriptGate::Stop::timeLimit:
            pluginError(QStringLiteral("Stopped the plugin %1: a call into its script ran over its time limit (%2 s).")
                            .arg(identifier())
                            .arg(gate_->callLimitSeconds()),
                        identifier());
            break;
        case ScriptGate::Stop::heapLimit:
            pluginError(QStringLiteral("Stopped the plugin %1: its script holds more than %2 MiB.")
                            .arg(identifier())
                            .arg(ScriptLimits::heapBytes >> 20),
                        identifier());
            break;
        case ScriptGate::Stop::busyLimit:
            pluginError(QStringLiteral("Stopped the plugin %1: its script took the most processor time while the "
                                       "scripts of all plugins took more than %2 s of it in the last %3 s.")
                            .arg(identifier())
                            .arg(double(ScriptLimits::times().busyInWindow.count()) / 1000)
                            .arg(ScriptLimits::busyWindow.count() / 1000),
                        identifier());
            break;
        case ScriptGate::Stop::allEnginesLimit:
            pluginError(QStringLiteral("Stopped the plugin %1: its script held the most memory (%2 MiB) while the "
                                       "scripts of all plugins held more than %3 MiB.")
                            .arg(identifier())
                            .arg(measuredBytes >> 20)
                            .arg(ScriptLimits::allEnginesBytes >> 20),
                        identifier());
            break;
    }
    postToMain([weak = weak_from_this(), pluginID = identifier()] {
        JSPluginCenter& center = JSPluginCenter::shared();
        const std::shared_ptr<JSEngine> self = weak.lock();
        if (self && center.engine(pluginID) == self) center.removeEngine(pluginID);
    });
}

JSEngine::~JSEngine() {
    timerJS_->invalidateAll();
    logDebug(QStringLiteral("JSEngine deinit"));
    gate_->requestStop();
    // The context goes on the plugin's thread, after the call running there, if any, left:
    // releasing it takes the engine's lock, which that call holds.
    std::shared_ptr<VxJSContext> context = std::move(context_);
    QHash<QString, std::shared_ptr<Handler>> handlers;
    QHash<QString, JSValueRef> exports;
    {
        std::lock_guard guard(lock_);
        handlers.swap(injectedHandlers_);
        exports.swap(exports_);
    }
    calls_.clear();
    calls_.close([gate = gate_, context = std::move(context), handlers = std::move(handlers),
                  exports = std::move(exports), remains = remains_]() mutable {
        if (context) {
            for (JSValueRef value : std::as_const(exports)) JSValueUnprotect(context->ref(), value);
        }
        context.reset();
        // Until a heap this large is given back, the process holds it on top of what the
        // plugins still running may hold together.
        if (gate->held() >= kLargeHeapBytes) VxJSContext::returnFreedMemory();
        // Modules may hold what belongs to the main thread (observers, the services' objects):
        // they go there. What they hold of the script went with the context.
        postToMain([handlers = std::move(handlers), remains = std::move(remains)] {});
    });
    if (const auto emitter = runEmitter_.lock()) emitter->onCompleted();
}

JSGlobalContextRef JSEngine::context() const { return context_ ? context_->ref() : nullptr; }

bool JSEngine::setup(const ModuleTable& modules) {
    modules_ = modules;
    if (modules_.root.make == nullptr) {
        logError(QStringLiteral("No native modules installed."));
        return false;
    }
    context_ = VxJSContext::create();
    if (!context_) return false;
    gate_->watch(context_->group(), context_->ref());
    logDebug(QStringLiteral("Current context: ") + context_->description());
    JSGlobalContextRef ctx = context_->ref();

    evaluate(QStringLiteral("this.exports = {};"));
    const std::shared_ptr<Handler> root = modules_.root.make(identifier(), weak_from_this());
    // The JSON writer the console, cache and http scripts share.
    loadResourceScript(QStringLiteral("bounded-json.js"));
    require(QStringLiteral("console"));

    JSValueRef exception = nullptr;
    JSObjectRef rootObject = root->makeScriptObject(ctx, &exception);
    if (rootObject == nullptr || !setGlobal(modules_.root.name, rootObject)) {
        if (exception != nullptr) reportException(exception);
        return false;
    }

    const ScriptResult common = loadResourceScript(modules_.root.scriptFile);
    if (common.error) {
        pluginError(QStringLiteral("Failed to setup ") + modules_.root.scriptFile + QStringLiteral(". Error: ") +
                        describeError(*common.error),
                    QString());
        return false;
    }

    JSObjectRef timerObject = makeHostObject<TimerJS>(ctx, timerJS_, TimerJS::methods(), &exception);
    if (timerObject == nullptr || !setGlobal(QStringLiteral("timerJS"), timerObject)) {
        if (exception != nullptr) reportException(exception);
        return false;
    }
    evaluate(kTimerFunctions);
    return true;
}

rx::Observable<std::optional<QString>> JSEngine::run() {
    using Result = rx::Observable<std::optional<QString>>;
    if (data_.folder.isEmpty()) {
        pluginError(QStringLiteral("Script path invalidate."), identifier());
        return Result::error(VxError::app(QStringLiteral("No cwd speicified")));
    }
    const auto entry = entryScriptPath();
    if (const auto* error = std::get_if<VxError>(&entry)) {
        pluginError(QStringLiteral("Script path invalidate. Error: ") + describeError(*error), identifier());
        return Result::error(*error);
    }
    const QString scriptPath = std::get<QString>(entry);
    cwd_ = data_.folder;

    QString readError;
    const std::optional<QString> text = readScriptText(scriptPath, &readError, identifier());
    if (!text) {
        pluginError(QStringLiteral("Failed to run js script. Error: ") + readError, identifier());
        return Result::error(VxError::script(readError));
    }

    switch (JSPluginCenter::shared().addEngine(shared_from_this())) {
        case JSPluginCenter::Registration::added: break;
        case JSPluginCenter::Registration::stoppedSince:
            pluginInfo(QStringLiteral("Not running: the plugin was stopped after this run was asked for."),
                       identifier());
            return Result::empty();
        case JSPluginCenter::Registration::tooManyStuck: return Result::empty();  // told by the registry, once
    }
    calls_.push([weak = weak_from_this(), text = kStrictDirective + *text, scriptPath] {
        if (const std::shared_ptr<JSEngine> self = weak.lock()) self->runEntryScript(text, scriptPath);
    });
    // Never emits: the subscription only anchors the plugin's keep-alive lifetime, and completes when the engine goes.
    return Result::create([weak = weak_from_this()](rx::EmitterPtr<std::optional<QString>> emitter) {
        const std::shared_ptr<JSEngine> self = weak.lock();
        if (self == nullptr) {
            emitter->onCompleted();
        } else {
            self->runEmitter_ = emitter;
        }
        return rx::Disposable();
    });
}

std::variant<QString, VxError> JSEngine::entryScriptPath() const {
    const QString joined = data_.folder + QLatin1Char('/') + data_.script;
    const auto missing = [](const QString& path) {
        return VxError::app(QStringLiteral("No such file or dicrectory: ") + path);
    };
    if (!QFileInfo(data_.folder).isDir()) return missing(data_.folder);
    // Told apart from a missing one, a script that is there but would block or never
    // end when read (a FIFO, a device, a folder): the reading checks it once more.
    const QFileInfo entry(joined);
    if (entry.exists() && !entry.isFile()) return VxError::app(QStringLiteral("Not a regular file: ") + joined);
    const std::optional<QString> resolved = PluginSandbox::resolve(data_.script, data_.folder);
    if (!resolved || !QFileInfo(*resolved).isFile()) return missing(joined);
    return *resolved;
}

void JSEngine::runEntryScript(const QString& text, const QString& path) {
    {
        const ScriptGate::Entry entry = enterScript(ScriptLimits::times().entrySeconds, ScriptGate::Share::notCounted);
        if (entry) evaluate(text, path);
    }
    collectHeapWhenDue();
    postToMain([self = shared_from_this()] {
        VxAppNotification::TavoLifecycle{self->identifier()}.post(JSPluginCenter::shared().notifications(),
                                                                  VxAppNotification::tavoOnLoad);
    });
}

bool JSEngine::callScript(ScriptQueue::Call call) {
    if (gate_->stopRequested() || context() == nullptr) return false;
    if (gate_->insideOnThisThread()) {
        const ScriptGate::Entry entry = enterScript();
        if (entry) call();
        return bool(entry);
    }
    return calls_.push([weak = weak_from_this(), call = std::move(call)] {
        if (const std::shared_ptr<JSEngine> self = weak.lock()) self->runCall(call);
    });
}

void JSEngine::runCall(const ScriptQueue::Call& call) {
    {
        const ScriptGate::Entry entry = enterScript();
        // Stopped: the call goes with the engine.
        if (!entry) return;
        call();
    }
    collectHeapWhenDue();
}

void JSEngine::unprotectLater(JSValueRef value) {
    const auto unprotect = [this, value] {
        if (const ScriptGate::Entry entry = enterScript()) JSValueUnprotect(context(), value);
    };
    if (gate_->insideOnThisThread()) {
        unprotect();
        return;
    }
    calls_.push([weak = weak_from_this(), unprotect] {
        if (const std::shared_ptr<JSEngine> self = weak.lock()) unprotect();
    });
}

void JSEngine::collectHeapWhenDue() {
    if (!heapCollection_.claim()) return;
    const auto start = HeapCollection::Clock::now();
    // Work of the engine's own, which no time limit ends.
    if (const ScriptGate::Entry entry = enterScript(ScriptGate::kNoLimit, ScriptGate::Share::notCounted))
        HeapCollection::collect(context());
    heapCollection_.finished(HeapCollection::Clock::now() - start);
}

void JSEngine::fireEvent(const QString& name, const QVariantList& params, const QString& moduleName,
                         const QString& objectID) {
    if (!callScript([this, name, params, moduleName, objectID] { dispatchEvent(name, params, moduleName, objectID); }))
        pluginInfo(QStringLiteral("Plugin stopped; dropped event: ") + name, identifier());
}

void JSEngine::dispatchEvent(const QString& name, const QVariantList& params, const QString& moduleName,
                             const QString& objectID) {
    JSGlobalContextRef ctx = context();
    JSValueRef function = global(QStringLiteral("_fireEventNamed"));
    if (!script::isFunction(ctx, function)) {
        logError(QStringLiteral("No function named _fireEventNamed found."));
        return;
    }
    logDebug(QStringLiteral("fireEvent named: ") + name + QStringLiteral(" moduleName: ") + moduleName);
    script::ProtectedValues arguments(ctx);
    arguments.append(script::makeString(ctx, name));
    arguments.append(script::makeString(ctx, moduleName));
    arguments.append(script::fromVariant(ctx, params.isEmpty() ? QVariant(QVariantList()) : QVariant(params)));
    arguments.append(script::makeString(ctx, objectID));
    JSValueRef exception = nullptr;
    JSObjectCallAsFunction(ctx, JSValueToObject(ctx, function, nullptr), nullptr, arguments.size(), arguments.data(),
                           &exception);
    if (exception != nullptr) reportException(exception);
}

JSValueRef JSEngine::arrayBuffer(const QByteArray& bytes, JSValueRef* exception) {
    JSGlobalContextRef ctx = context();
    return ctx != nullptr ? script::makeArrayBuffer(ctx, bytes, exception) : nullptr;
}

void JSEngine::reportException(JSValueRef exception) const {
    JSGlobalContextRef ctx = context();
    if (ctx == nullptr || exception == nullptr) return;
    JSValueRef ignored = nullptr;
    const auto property = [&](const char* name) {
        return script::property(ctx, exception, QString::fromLatin1(name), &ignored);
    };
    QString location;
    const JSValueRef line = property("line");
    if (JSValueIsNumber(ctx, line)) {
        const JSValueRef source = property("sourceURL");
        const JSValueRef column = property("column");
        location = QStringLiteral(" (") +
                   (JSValueIsString(ctx, source) ? script::describe(ctx, source) : QStringLiteral("<script>")) +
                   QLatin1Char(':') + script::describe(ctx, line) +
                   (JSValueIsNumber(ctx, column) ? QLatin1Char(':') + script::describe(ctx, column) : QString()) +
                   QLatin1Char(')');
    }
    // The script chose every part of these lines (the value, its name and stack, even the file
    // names), so they count against the plugin's share of the log, never the application's reserve.
    const auto logScriptsOwn = [&](const QString& text) {
        logAt(LogLevel::error, QStringLiteral("exception: ") + text, std::source_location::current(),
              LogContext::pluginsOwn(identifier()));
    };
    logScriptsOwn(script::describe(ctx, exception) + location);
    const JSValueRef stack = property("stack");
    if (JSValueIsString(ctx, stack)) logScriptsOwn(script::describe(ctx, stack));
}

JSValueRef JSEngine::evaluate(const QString& source, const QString& sourceURL) {
    JSGlobalContextRef ctx = context();
    const ScriptGate::Entry entry = enterScript();
    if (!entry) {
        pluginInfo(QStringLiteral("Plugin busy or stopped; did not evaluate: ") + sourceURL, identifier());
        return JSValueMakeUndefined(ctx);
    }
    const ScriptString text(source);
    const std::optional<ScriptString> url =
        sourceURL.isEmpty() ? std::nullopt : std::optional<ScriptString>(std::in_place, sourceURL);
    JSValueRef exception = nullptr;
    JSValueRef result = JSEvaluateScript(ctx, text.ref(), nullptr, url ? url->ref() : nullptr, 1, &exception);
    if (exception != nullptr) {
        reportException(exception);
        return JSValueMakeUndefined(ctx);
    }
    return result;
}

bool JSEngine::setGlobal(const QString& name, JSValueRef value) {
    JSGlobalContextRef ctx = context();
    const ScriptString key(name);
    JSValueRef exception = nullptr;
    JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), key.ref(), value, kJSPropertyAttributeNone, &exception);
    if (exception != nullptr) {
        reportException(exception);
        return false;
    }
    return true;
}

JSValueRef JSEngine::global(const QString& name) {
    JSGlobalContextRef ctx = context();
    JSValueRef exception = nullptr;
    JSValueRef value = script::property(ctx, JSContextGetGlobalObject(ctx), name, &exception);
    if (exception != nullptr) reportException(exception);
    return value;
}

QStringList JSEngine::injectedLibs() const {
    std::lock_guard guard(lock_);
    return injectedLibs_;
}

std::shared_ptr<Handler> JSEngine::injectedHandler(const QString& moduleName) const {
    std::lock_guard guard(lock_);
    return injectedHandlers_.value(moduleName);
}

std::shared_ptr<const PluginCurrentItem> JSEngine::currentItem() const {
    std::lock_guard guard(lock_);
    for (const std::shared_ptr<Handler>& handler : std::as_const(injectedHandlers_)) {
        if (auto item = std::dynamic_pointer_cast<const PluginCurrentItem>(handler)) return item;
    }
    return nullptr;
}

bool JSEngine::isInjected(const QString& name) const {
    std::lock_guard guard(lock_);
    return injectedLibs_.contains(name);
}
