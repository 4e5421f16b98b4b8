/*
 * Loads the web view module when the first view is wanted and makes views through its factory.
 * makeView first asks whether the engine could start at all, then load(), which tries the module
 * once and keeps the factory or the failure text. When either fails, the caller gets an
 * UnavailableWebPageView with the reason, not null. The module receives the request and navigation
 * rules as functions.
 */
#include "Popover/WebPageViewLoader.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include "Popover/SharedOpenGLContext.h"
#include "Popover/UnavailableWebPageView.h"
#include "Popover/WebPageAccess.h"
#include "Popover/WebPageViewFactory.h"
#include "Popover/WebViewURL.h"
#include "Util/Log.h"

namespace {

QString& sharedModuleFolder() {
    static QString folder;
    return folder;
}

// The web engine refuses to start as root with its sandbox on, and ends the whole process.
bool webEngineCanStart() {
    // Any user but root passes. For root, QTWEBENGINE_DISABLE_SANDBOX=1 passes, while a value such
    // as "true" reads as 0 and does not.
    if (geteuid() != 0) return true;
    return qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0 ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

// The rules stay on this side, where refusals reach the application's log.
WebPagePolicy pluginPagePolicy() {
    return {
        [](const QUrl& request, const QUrl& firstParty, const std::optional<QString>& pluginFolder) {
            if (webPageMayRequest(request, firstParty, pluginFolder)) return true;
            logWarning(QStringLiteral("Blocked web page request: ") + loggableURL(request));
            return false;
        },
        [](const QUrl& url) {
            if (webPageMayNavigate(url)) return true;
            logDebug(QStringLiteral("Refused web page navigation: ") + loggableURL(url));
            return false;
        },
    };
}

}  // namespace

WebPageViewLoader::WebPageViewLoader(QString moduleFolder) : moduleFolder_(std::move(moduleFolder)) {}

WebPageViewLoader& WebPageViewLoader::shared() {
    // The folder is read once, on the first call, so useModuleFolder has no effect on this loader
    // after that.
    static WebPageViewLoader loader(sharedModuleFolder().isEmpty() ? QCoreApplication::applicationDirPath()
                                                                   : sharedModuleFolder());
    return loader;
}

void WebPageViewLoader::useModuleFolder(const QString& folder) { sharedModuleFolder() = folder; }

WebPageView* WebPageViewLoader::makeView(QWidget* parent) {
    if (!webEngineCanStart()) {
        const QString reason = QStringLiteral(
            "Web pages are not shown when running as root with the web engine's sandbox on "
            "(set QTWEBENGINE_DISABLE_SANDBOX=1 to allow them).");
        logError(reason);
        return new UnavailableWebPageView(reason, parent);
    }
    const Loaded& module = load();
    if (module.factory == nullptr) return new UnavailableWebPageView(module.failure, parent);
    return module.factory->makeView(parent, pluginPagePolicy());
}

const WebPageViewLoader::Loaded& WebPageViewLoader::load() {
    // A failure is kept like a success, so this loader does not look again for a module that
    // appears later.
    if (loaded_) return *loaded_;
    ensureSharedOpenGLContext();
    // Never unloaded: the web engine cannot start a second time in one process.
    QPluginLoader loader(QDir(moduleFolder_).filePath(QString::fromLatin1(kModuleFileName)));
    // The library stays loaded when the local loader goes out of scope, so the factory pointer
    // kept below remains valid.
    QObject* instance = loader.instance();
    auto* factory = qobject_cast<WebPageViewFactory*>(instance);
    if (factory != nullptr) {
        logInfo(QStringLiteral("Web view module loaded."));
        loaded_ = Loaded{factory, {}};
    } else {
        // No instance means the library could not be loaded; an instance without a factory means
        // the cast found no matching interface.
        loaded_ = Loaded{nullptr,
                         QStringLiteral("The web view module could not be loaded: ") +
                             (instance == nullptr ? loader.errorString() : QStringLiteral("it offers no web views"))};
        logError(loaded_->failure);
    }
    return *loaded_;
}
