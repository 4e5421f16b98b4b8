/*
 * Turns the command line into one request plus a list of links to open, and builds the texts for
 * help and version. Parsing goes from left to right: links and the login flag add up, while the
 * first help or version option ends it. Nothing is printed or opened here; the result only says
 * what to do.
 */
#include "App/LaunchArguments.h"

#include <QDir>
#include <QUrl>

#include "Platform/ChildFetch.h"
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"

LaunchArguments LaunchArguments::parse(const QStringList& arguments) {
    LaunchArguments parsed;
    // Tested ahead of the loop, so the address is kept as written and does not end up among
    // `urls`.
    if (arguments.size() == 2 && arguments.first() == QLatin1String(kChildFetchArgument)) {
        parsed.request = Request::fetchAppcast;
        parsed.fetchAddress = arguments.last();
        return parsed;
    }
    // An argument that fits no branch, such as an empty one or an unknown option starting with
    // "-", is skipped without an error.
    for (const QString& argument : arguments) {
        // Later arguments are not read: "--version --help" asks for the version.
        if (argument == u"--help" || argument == u"-h") {
            parsed.request = Request::help;
            return parsed;
        }
        if (argument == u"--version") {
            parsed.request = Request::version;
            return parsed;
        }
        if (argument == QLatin1String(VxApp::kLoginLaunchArgument)) {
            parsed.launchedAtLogin = true;
        } else if (argument.startsWith(QLatin1String("tavo:"), Qt::CaseInsensitive) ||
                   argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            parsed.urls.append(argument);
        } else if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            // The running instance has another working folder: send the full path.
            parsed.urls.append(
                QUrl::fromLocalFile(QDir::current().absoluteFilePath(argument)).toString(QUrl::FullyEncoded));
        }
    }
    return parsed;
}

QString LaunchArguments::usage() {
    return QStringLiteral(
               "Usage: tavo [--login-launch] [LINK | PACKAGE]...\n"
               "Runs %1, the plugin host of the desktop panel. A start while it runs hands\n"
               "the links and packages over to the running instance and ends.\n"
               "\n"
               "  LINK            a tavo:// link, e.g. one that installs a plugin\n"
               "  PACKAGE         a .tavoplugin package file to install\n"
               "  --login-launch  started at login: show no window\n"
               "  -h, --help      print this text and exit\n"
               "  --version       print the version and exit\n")
        .arg(appName());
}

QString LaunchArguments::versionLine() {
    return appName() + QLatin1Char(' ') + appShortVersion() + QStringLiteral(" (") + appBuildNumber() +
           QStringLiteral(")\n");
}
