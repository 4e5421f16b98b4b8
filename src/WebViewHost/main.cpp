// The web view helper: hosts the web pages of the application's popovers and readmes in a
// process of their own, so that the web engine's memory returns when the last
// page goes. Started by the application only, with the one argument
// "--channel=<descriptor>"; it reads nothing else and ends when the channel
// closes.
#include <sys/stat.h>

#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstring>
#include <optional>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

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

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded when the display closes, before the leak check at exit: what its
// globals referred to is then reported with frames that name no library, which no suppression
// can match. Opening every loaded library once more, never closed, keeps them all to the end.
void keepLibrariesLoadedForTheLeakCheck() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> channel = channelArgument(argc, argv);
    if (!channel) {
        std::fputs("tavo-webview is started by tavo, which shows the web pages it hosts.\n", stderr);
        return 2;
    }
    // The web engine describes its GL set-up in some twenty lines at every start, which would
    // land in the application's standard error; QT_LOGGING_RULES (say
    // "qt.webenginecontext.info=true") overrides this rule and brings them back.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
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
    const int status = app.exec();
#if defined(__SANITIZE_ADDRESS__)
    keepLibrariesLoadedForTheLeakCheck();
#endif
    return status;
}
