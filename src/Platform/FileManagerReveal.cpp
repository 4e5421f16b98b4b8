/*
 * Tries the file manager over the bus first and falls back to opening the folder, at once without
 * a bus or from the reply handler when the call fails.
 */
#include "Platform/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

#include "Platform/FloatingWindows.h"
#include "Platform/XdgOpen.h"
#include "Util/Log.h"

void revealInFileManager(const QString& path, QDBusConnection bus) {
    // Holds a copy of the path, because it may run after the function has returned. For
    // "/tmp/a.txt" it opens "/tmp".
    const auto openFolder = [path] { openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).path())); };
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    lowerFloatingWindowsUntilActive();  // the file manager's window must not open under ours
    // The watcher is deleted with `deleteLater` because this handler runs inside its own signal.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, openFolder] {
        if (watcher->isError()) {
            logInfo(QStringLiteral("No file manager to show the file in; opening its folder."));
            openFolder();
        }
        watcher->deleteLater();
    });
}
