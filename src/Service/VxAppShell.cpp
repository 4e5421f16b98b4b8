/*
 * Gives the shell's window commands a fallback body that writes a log line and shows nothing, so
 * calling one without a real window behind it has no visible effect. No state is kept between
 * calls.
 */
#include "Service/VxAppShell.h"

#include "Util/Log.h"

void VxAppShell::showMiniWindow() { logError(QStringLiteral("No miniWindowController found.")); }

void VxAppShell::checkForUpdates(bool /*inBackground*/) { logError(QStringLiteral("No app delegate found?")); }

void VxAppShell::sendSuggestions() { logError(QStringLiteral("No app delegate found?")); }

void VxAppShell::bugReport() { logError(QStringLiteral("No app delegate found?")); }

void VxAppShell::showPreferences(PreferTab /*tab*/) { logError(QStringLiteral("No preferences window found.")); }

void VxAppShell::showToast(const QString& text) { logInfo(QStringLiteral("Toast: ") + text); }

void VxAppShell::showDebugConsole(const QString& pluginID) {
    logInfo(QStringLiteral("No console window yet; asked for plugin: ") + pluginID);
}

// Only the title is used: no action of the request is run from here.
void VxAppShell::showAlert(AlertRequest request) {
    logError(QStringLiteral("No alert window to ask: ") + request.title);
}

void VxAppShell::chooseSaveLocation(const std::optional<QString>& /*suggestedName*/, const QString& /*fileType*/,
                                    std::function<void(const SaveChoice&)> chosen) {
    logError(QStringLiteral("No save panel to ask with."));
    // The callback still has to run, or the caller would wait for an answer that never comes. The
    // empty braces make a default SaveChoice, confirmed false with an empty path, which reads as a
    // cancelled panel.
    chosen({});
}
