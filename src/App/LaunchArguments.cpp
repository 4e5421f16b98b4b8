#include "App/LaunchArguments.h"

#include <QDir>

#include "Service/VxApp.h"

LaunchArguments LaunchArguments::parse(const QStringList& arguments) {
    LaunchArguments parsed;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String(VxApp::kLoginLaunchArgument)) {
            parsed.launchedAtLogin = true;
        } else if (argument.startsWith(QLatin1String("tavo:"), Qt::CaseInsensitive) ||
                   argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            parsed.urls.append(QUrl(argument));
        } else if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            // The running instance has another working folder: send the full path.
            parsed.urls.append(QUrl::fromLocalFile(QDir::current().absoluteFilePath(argument)));
        }
    }
    return parsed;
}
