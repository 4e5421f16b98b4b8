#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "App/AppDelegate.h"
#include "App/LaunchArguments.h"
#include "App/QuitSignals.h"
#include "Platform/ChildFetch.h"
#include "Platform/ChildProcesses.h"
#include "Platform/SingleInstance.h"
#include "Service/AppUpdater.h"
#include "Service/PictureDecoder.h"
#include "Util/HostThreads.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/PictureDecodePool.h"

namespace {
// How long the end waits for a picture still decoding, which would otherwise draw with Qt's
// objects while the application object and the program's statics go.
constexpr auto kPictureDecodeEndWait = std::chrono::milliseconds(250);
// How long the end waits for the threads it started and did not join (the plugins' script
// threads ending their calls and letting their engines go, an export packing a plugin); one
// stuck in native work would otherwise run while the statics go.
constexpr auto kHostThreadsEndWait = std::chrono::milliseconds(500);

QStringList argumentsAfterProgram(int argc, char** argv) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index) arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}
}  // namespace

int main(int argc, char** argv) {
    const LaunchArguments arguments = LaunchArguments::parse(argumentsAfterProgram(argc, argv));
    if (arguments.request == LaunchArguments::Request::help || arguments.request == LaunchArguments::Request::version) {
        const QString text = arguments.request == LaunchArguments::Request::help ? LaunchArguments::usage()
                                                                                 : LaunchArguments::versionLine();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (arguments.request == LaunchArguments::Request::fetchAppcast) {
        QCoreApplication app(argc, argv);
        QFile output;
        output.open(stdout, QIODevice::WriteOnly);
        return answerChildFetch(QUrl(arguments.fetchAddress), AppUpdater::fetchFeed, output);
    }

    // A second start hands its links to the running instance and ends, without a display.
    SingleInstance instance;
    const SingleInstance::Role role = instance.acquire();
    if (role == SingleInstance::Role::secondary) {
        if (instance.forward(arguments.urls)) {
            // Otherwise a start from a terminal would seem to do nothing at all.
            std::fputs("tavo is already running; handed over to the running instance.\n", stderr);
            return 0;
        }
        std::fputs("The running instance did not answer.\n", stderr);
        return 1;
    }

    limitPictureAllocations();
    QApplication app(argc, argv);
    // A tray application: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations();
    QuitSignals quitSignals;

    int status = 0;
    {
        AppDelegate delegate(arguments);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
        delegate.applicationDidFinishLaunching();
        if (role == SingleInstance::Role::primary && instance.listen()) {
            QObject::connect(&instance, &SingleInstance::launched, &delegate, &AppDelegate::applicationLaunchedAgain);
        } else {
            logWarning(QStringLiteral("Running without the single-instance check."));
        }
        status = QApplication::exec();
        const bool threadsEnded = HostThreads::endAll(std::chrono::steady_clock::now() + kHostThreadsEndWait);
        // Scripts ran until their engines went and may have started children after the quit ended them.
        ChildProcesses::shared().endAll();
        if (!threadsEnded) {
            logWarning(QStringLiteral(
                "A plugin's script or export was still running at the end: ending without waiting for it."));
            std::_Exit(status);
        }
        // What the script threads handed back as they ended (their modules) goes while the
        // services it refers to are still there.
        QCoreApplication::sendPostedEvents();
        if (!PictureDecodePool::shared().close(kPictureDecodeEndWait)) {
            logWarning(QStringLiteral("A picture was still decoding at the end: ending without waiting for it."));
            std::_Exit(status);
        }
    }
    // What the windows and menus handed to deleteLater as they went: no event loop runs any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
