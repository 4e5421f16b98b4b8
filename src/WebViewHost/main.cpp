// The web view helper: hosts the web pages of the application's popovers and readmes in a
// process of their own, so that the web engine's memory returns when the last
// page goes. Started by the application only, with the one argument
// "--channel=<descriptor>"; it reads nothing else and ends when the channel
// closes.
#include <sys/stat.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "WebViewHost/WebViewHost.h"

namespace {

// The descriptor of the channel, when the only argument names an open socket.
std::optional<int> channelArgument(int argc, char** argv) {
    constexpr const char* kPrefix = "--channel=";
    if (argc != 2 || std::strncmp(argv[1], kPrefix, std::strlen(kPrefix)) != 0) return std::nullopt;
    bool ok = false;
    const int descriptor = QByteArray(argv[1] + std::strlen(kPrefix)).toInt(&ok);
    struct stat status {};
    if (!ok || descriptor < 3 || ::fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) return std::nullopt;
    return descriptor;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> channel = channelArgument(argc, argv);
    if (!channel) {
        std::fputs("tavo-webview is started by tavo, which shows the web pages it hosts.\n", stderr);
        return 2;
    }
    // The web engine hands its pages to the windows through a context every window shares.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine reads switches from the command line: it gets none of ours.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app.setQuitOnLastWindowClosed(false);
    WebViewHost host(*channel);
    // exit(), not quit(): quit() first asks every window to close, and a refusal (as
    // from the stand-in for the application's window a page was embedded in) cancels it.
    QObject::connect(&host, &WebViewHost::channelClosed, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
