// Launching at login through an XDG autostart entry.
#include <QCoreApplication>
#include <QFile>

#include "BuildInfo.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"
#include "Util/VxError.h"

namespace {

Path autostartFolder() { return Path::config() + QStringLiteral("autostart"); }

// Writing and removing share this path, so enabling twice rewrites one file and disabling finds
// it.
Path autostartEntry() {
    return autostartFolder() + (QString::fromLatin1(BuildInfo::kBundleIdentifier) + QStringLiteral(".desktop"));
}

// One Exec argument: quoted, with the characters the desktop entry format
// reserves escaped, first inside the quotes, then for the string value.
QString execArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Must come after the loop, because it also doubles the backslashes added there: a dollar sign
    // ends up behind two backslashes, and a single backslash becomes four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A lone percent sign would start a field code in Exec, so "50%" is written as "50%%".
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeEntry() {
    const QString program = QCoreApplication::applicationFilePath();
    // A line break in the path would end the Exec line early and turn the rest into a line of its
    // own.
    if (program.isEmpty() || program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r'))) return false;
    try {
        autostartFolder().mkdir();
    } catch (const VxError&) {
        return false;
    }
    // The login argument stands outside the quotes, so the program receives it as a separate
    // argument.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                          QString::fromLatin1(BuildInfo::kName) + QStringLiteral("\nExec=") + execArgument(program) +
                          QLatin1Char(' ') + QLatin1String(VxApp::kLoginLaunchArgument) +
                          QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    return writePrivateFile(autostartEntry().string(), entry.toUtf8());
}

bool removeEntry() {
    const QString path = autostartEntry().string();
    // A missing entry counts as removed, so switching off twice succeeds both times.
    return !QFile::exists(path) || QFile::remove(path);
}

}  // namespace

bool VxApp::launchAtLogin(bool enabled) {
    if (!(enabled ? writeEntry() : removeEntry())) {
        logError(QStringLiteral("SMLoginItemSetEnabled failed."));
        return false;
    }
    logInfo(QStringLiteral("SMLoginItemSetEnabled successfully. enabled: ") +
            (enabled ? QStringLiteral("true") : QStringLiteral("false")));
    return true;
}
