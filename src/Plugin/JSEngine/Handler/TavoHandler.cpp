/*
 * Connects a plugin's script with the application in both directions. Lifecycle notifications come
 * in, are matched against the plugin's identifier and are fired as script events. Script calls go
 * out as main-thread tasks, feed requests or shell commands on a queue per plugin. Work that can
 * outlast the module carries its own copies of the identifier, the callback or the shared
 * services, and results return to the script through the callback.
 */
#include "Plugin/JSEngine/Handler/TavoHandler.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>

#include "Platform/XdgOpen.h"
#include "Plugin/JSEngine/Handler/URLToOpen.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Service/FeedService.h"
#include "Service/NotificationService.h"
#include "Service/ScriptProcess.h"
#include "Service/ScriptRunner.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/SerialQueue.h"
#include "Util/TextFormatting.h"
#include "Util/VxAppNotifications.h"

std::shared_ptr<TavoHandler> TavoHandler::create(const QString& identifier, std::weak_ptr<JSEngine> engine,
                                                 std::shared_ptr<const ModuleServices> services) {
    // Registration calls shared_from_this(), which throws until a shared_ptr owns the object, so
    // this step cannot move into the constructor.
    auto handler = std::make_shared<TavoHandler>(identifier, std::move(engine), std::move(services));
    handler->registerNotifications();
    return handler;
}

TavoHandler::~TavoHandler() { logDebug(QStringLiteral("TavoHandler Deinit")); }

void TavoHandler::registerNotifications() {
    // A strong pointer in the subscribers could keep the module alive through its own
    // subscriptions, and the bag that ends them would then never be destroyed.
    const std::weak_ptr<TavoHandler> weakSelf = std::static_pointer_cast<TavoHandler>(shared_from_this());
    const std::pair<QString, QString> events[] = {
        {VxAppNotification::tavoOnLoad, QStringLiteral("load")},
        {VxAppNotification::tavoOnUnload, QStringLiteral("unload")},
        {VxAppNotification::tavoOnQuery, QStringLiteral("query")},
    };
    for (const auto& [notificationName, eventName] : events) {
        // Each module hears the notifications of all plugins; fireLifecycleEvent drops those meant
        // for others.
        disposeBag_.add(services()
                            .notificationCenter()
                            .notifications(notificationName)
                            .subscribe([weakSelf, eventName](const Notification& notification) {
                                if (const auto self = weakSelf.lock())
                                    self->fireLifecycleEvent(notification, eventName);
                            }));
    }
}

void TavoHandler::fireLifecycleEvent(const Notification& notification, const QString& eventName) {
    using namespace VxAppNotification;
    const auto lifecycle = TavoLifecycle::from(notification);
    if (!lifecycle || lifecycle->pluginID != identifier()) return;
    QVariantList params;
    // Only a query carries arguments, the query first and the keyword second; load and unload fire
    // with an empty list. A query notification whose content cannot be read is dropped, so the
    // script never sees the event without its arguments.
    if (notification.name == tavoOnQuery) {
        const auto query = TavoOnQuery::from(notification);
        if (!query) return;
        params = {query->query, query->keyword};
    }
    logDebug(QStringLiteral("will fire event: ") + notification.name);
    if (const auto engine = this->engine()) engine->fireEvent(eventName, params, QStringLiteral("tavo"), QString());
}

void TavoHandler::returnString(const QString& text) {
    pluginVerbose(QStringLiteral("$.return: ") + text + QLatin1Char(')'), identifier());
    // The post is deferred to the main thread, so observers of the output run there and not on the
    // script's thread.
    postToMain([services = sharedServices(), text] {
        VxAppNotification::TavoHandlerOutput{text}.post(services->notificationCenter());
    });
}

void TavoHandler::returnObj(const QVariant& object) const {
    // Only a map passes: a list, a plain string or a null is logged and dropped.
    if (object.typeId() != QMetaType::QVariantMap) {
        logError(QStringLiteral("Output obj is nil!"));
        return;
    }
    const QByteArray json = QJsonDocument::fromVariant(object).toJson(QJsonDocument::Compact);
    pluginVerbose(QStringLiteral("$.return: ") + QString::fromUtf8(json) + QLatin1Char(')'), identifier());
}

namespace {
// One queue per plugin, kept for the whole process: a command may outlive the
// module that started it, and different plugins' commands run side by side.
SerialQueue& commandQueue(const QString& identifier) {
    // The mutex guards the lookup and the creation, not the use of the queue. The reference stays
    // valid after unlocking because each queue lives on the heap and no entry is ever erased.
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<SerialQueue>> queues;
    std::lock_guard lock(mutex);
    auto& queue = queues[identifier];
    if (!queue) queue = std::make_unique<SerialQueue>(QStringLiteral("app.tavo.tavohandler"));
    return *queue;
}

// How a failed command reads in the log. Its error may be the text the child wrote
// to standard error, which stays out of the log (the callback still gets it): only
// its size is told. The runner's own texts stand.
QString loggableCommandError(const VxError& error) {
    // No size means that the error is not the child's own text. With a size of 42 the log reads
    // "The command wrote only to standard error (42 bytes).".
    const std::optional<qsizetype> size = ScriptRunner::childStandardErrorSize(error);
    if (!size) return error.message();
    return QStringLiteral("The command wrote only to standard error (%1 bytes).").arg(*size);
}
}  // namespace

void TavoHandler::runCommand(const QString& command, double timeout, std::shared_ptr<ScriptCallback> callback) {
    const auto engine = this->engine();
    if (!engine) {
        logError(QStringLiteral("engine is nil!"));
        return;
    }
    const std::weak_ptr<TavoHandler> weakSelf = std::static_pointer_cast<TavoHandler>(shared_from_this());
    const QString id = identifier();
    // The working folder is taken now, while the engine is known to exist. A timeout of -5 becomes
    // 0, and so does NaN, because std::max returns its first argument when the comparison is
    // false; swapping the arguments would let NaN through.
    commandQueue(id).async([weakSelf, command, cwd = engine->cwd(), id, timeout = std::max(0.0, timeout), callback] {
        // A command still waiting when its module goes is skipped. The test is made only here, so
        // a command already started runs to its end and still answers its callback.
        if (weakSelf.expired()) return;
        // The queue waits for the child's end, so one plugin's commands run one after the other.
        const auto ended = std::make_shared<std::promise<void>>();
        // The run must end in exactly one of error and completion: with neither, this plugin's
        // queue would stay blocked, and a second set_value would throw std::future_error.
        std::future<void> hasEnded = ended->get_future();
        // Not kept in the module's bag: a finished run would stay there for the module's whole life.
        ScriptRunner::shell({command}, cwd, id, timeout)
            .subscribe(
                [id, callback](const std::optional<QString>& output) {
                    // Results are posted before the promise is set, so a later command of this
                    // plugin cannot post its result ahead of this one.
                    postToMain([id, callback, output] {
                        // The output itself stays out of the log: it may hold anything.
                        pluginVerbose(QStringLiteral("stdOut: %1 characters").arg(output ? output->size() : 0), id);
                        // Empty output is still a success and gives the callback null and ""; only
                        // an absent output counts as an error.
                        if (!output) pluginError(QStringLiteral("No stdOut."), id);
                        if (!callback) return;
                        output ? callback->call({QVariant::fromValue(nullptr), *output})
                               : callback->call({QStringLiteral("No stdOut.")});
                    });
                },
                [id, callback, ended](const VxError& error) {
                    postToMain([id, callback, error] {
                        pluginError(loggableCommandError(error), id);
                        if (callback) callback->call({error.message()});
                    });
                    ended->set_value();
                },
                [ended] { ended->set_value(); });
        // This blocks the queue's own thread, so the runner must not rely on that thread to
        // deliver the end of the run.
        hasEnded.wait();
    });
}

void TavoHandler::parseFeed(const QString& urlText, std::shared_ptr<ScriptCallback> callback) {
    // The callback is the only way the result gets out, so without one the feed is not fetched.
    if (!callback) return;
    const QUrl url(urlText, QUrl::StrictMode);
    // An address without a scheme, such as "feed.xml", parses as a valid but relative URL, hence
    // the second test.
    if (!url.isValid() || url.isRelative()) {
        callback->call({QStringLiteral("Invalid url.")});
        return;
    }
    // The JSON text is written on the feed's worker: a large feed must not hold up the main thread.
    services()
        .feeds()
        .parseRssFeed(url)
        .map([](const RssChannel& channel) { return channel.toJsonText(); })
        .observeOnMain()
        .subscribe(
            [callback](const QString& json) {
                callback->call({QVariant::fromValue(nullptr), json});
            },
            [id = identifier(), callback](const VxError& error) {
                // The identifier is copied into the handler because the module may be gone by the
                // time the feed fails.
                pluginError(QStringLiteral("Error: ") + error.message(), id);
                callback->call({error.message()});
            });
}

void TavoHandler::postNotification(const QString& type, const QString& title,
                                   const std::optional<QString>& body) const {
    postToMain([services = sharedServices(), type, title, body] {
        // The match is exact: "System" or a misspelt type gives a toast, and the body is then
        // dropped.
        if (type == QLatin1String("system")) {
            services->notifications().postSystemNotification(title, body);
        } else {
            services->app().showToast(title);
        }
    });
}

// The reference is to one function shared by all plugins, so assigning to it changes the opener
// for the whole process. Nothing locks it; replace it only while no script can be opening an
// address.
std::function<bool(const QUrl&)>& TavoHandler::urlOpener() {
    static std::function<bool(const QUrl&)> open = [](const QUrl& url) { return openWithDesktop(url); };
    return open;
}

bool TavoHandler::openURL(const QString& text) {
    // Every scheme stands: a plugin that can run commands gains nothing from a refused one.
    const std::optional<QUrl> url = urlToOpen(text);
    // The opener runs only when the text gave an absolute URL; "readme.txt" has no scheme, so it
    // yields false without reaching the desktop.
    return url && urlOpener()(*url);
}

std::span<const HostMethod<TavoHandler>> TavoHandler::methods() {
    static const HostMethod<TavoHandler> table[] = {
        {"returnString",
         [](TavoHandler& self, ScriptCall& call) {
             self.returnString(call.string(0));
             return call.undefined();
         }},
        {"returnObj",
         [](TavoHandler& self, ScriptCall& call) {
             const QVariant value = call.variant(0);
             // Converting the argument can raise a script exception; the value is then not used.
             if (!call.threw()) self.returnObj(value);
             return call.undefined();
         }},
        {"_pluginIdentifier", [](TavoHandler& self, ScriptCall& call) { return call.value(self.identifier()); }},
        {"_formatBytes",
         [](TavoHandler&, ScriptCall& call) {
             // Converting NaN or a number past the 64-bit range is undefined: NaN is 0, the rest clamped.
             const double bytes = call.number(0);
             // The qint64 maximum would not do as the limit, since as a double it rounds up to
             // 2^63, which no longer fits. So 1e30 and infinity both become 9.2e18. NaN needs its
             // own test because clamp passes it through.
             constexpr double kLargest = 9.2e18;  // just under 2^63
             return call.value(formatBytes(std::isnan(bytes) ? 0 : qint64(std::clamp(bytes, -kLargest, kLargest))));
         }},
        {"_openURL",
         [](TavoHandler&, ScriptCall& call) {
             const QString text = call.string(0);
             return call.threw() ? call.undefined() : call.value(openURL(text));
         }},
        {"_runCommand",
         [](TavoHandler& self, ScriptCall& call) {
             const QString command = call.string(0);
             const double timeout = call.number(1);
             self.runCommand(command, timeout, call.callback(2, self.engine()));
             return call.undefined();
         }},
        {"_parseFeed",
         [](TavoHandler& self, ScriptCall& call) {
             const QString url = call.string(0);
             // The callback is read from the third position; the second argument is ignored.
             self.parseFeed(url, call.callback(2, self.engine()));
             return call.undefined();
         }},
        {"_postNotification",
         [](TavoHandler& self, ScriptCall& call) {
             const QString type = call.string(0);
             const QString title = call.string(1);
             // An absent body stays distinct from an empty one, which is passed on as an empty
             // string.
             const auto body = call.isAbsent(2) ? std::nullopt : std::optional<QString>(call.string(2));
             self.postNotification(type, title, body);
             return call.undefined();
         }},
        {"_runAppleScript",
         [](TavoHandler& self, ScriptCall& call) {
             // There is no AppleScript on this system: every script fails as one that could not run.
             const QString description = QStringLiteral("AppleScript is not available on this system.");
             logError(QStringLiteral("Failed to execute apple script: ") + description);
             // The callback is answered within this call, with the error as its only argument.
             if (const auto callback = call.callback(1, self.engine())) callback->call({description});
             return call.undefined();
         }},
        {"require",
         [](TavoHandler& self, ScriptCall& call) {
             const auto engine = self.engine();
             if (!engine) {
                 logError(QStringLiteral("engine is nil!"));
                 return call.undefined();
             }
             const QString name = call.string(0);
             // The name is converted first, and a conversion that threw keeps the engine from
             // loading anything.
             return call.threw() ? call.undefined() : engine->require(name);
         }},
    };
    return table;
}
