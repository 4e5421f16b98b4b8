/*
 * Forwards the application's window, Dock and dialog commands to the shell, which does the visible
 * work. The commands reach it through shell(), which falls back to a default-constructed one, so
 * they need no null check. Calls run on the caller's thread, except that showToast() posts its
 * call to the main thread.
 */
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

VxAppShell& VxApp::shell() {
    // One object shared by all calls made while shell_ is null; being static, it outlives the
    // returned reference's use.
    static VxAppShell detached;
    return shell_ != nullptr ? *shell_ : detached;
}

void VxApp::showMiniWindow() {
    logInfo(QStringLiteral("showMiniWindow"));
    shell().showMiniWindow();
}

void VxApp::hideMiniWindow() {
    assertMainThread();
    logInfo(QStringLiteral("hideMiniWindow"));
    shell().hideMiniWindow();
}

void VxApp::toggleMiniWindow() {
    logInfo(QStringLiteral("toggleMiniWindow"));
    shell().toggleMiniWindow();
}

void VxApp::toggleMiniWithPasteHistory() {
    logInfo(QStringLiteral("toggleMiniWindow"));
    shell().toggleMiniWithPasteHistory();
}

// Leaving the task bar hides no window here, so the mini window stays as it is.
void VxApp::hideDockIcon() { shell().setDockIconShown(false); }

void VxApp::showDockIcon() { shell().setDockIconShown(true); }

void VxApp::showDockTile(const std::optional<WDock>& data) { shell().showDockTile(data); }

void VxApp::showPluginSettings(const QString& identifier) { shell().showPluginSettings(identifier); }

// The launch sequence passes true to the same shell call.
void VxApp::checkForUpdates() { shell().checkForUpdates(false); }

void VxApp::sendSuggestions() { shell().sendSuggestions(); }

void VxApp::bugReport() { shell().bugReport(); }

void VxApp::clearWebKitCache() { shell().clearWebKitCache(); }

void VxApp::showToast(const QString& text) {
    // The text is captured by value, since the caller's string may be gone when the main thread
    // gets here.
    postToMain([this, text] { shell().showToast(text); });
}

void VxApp::showAlertWindow(AlertRequest request) {
    logInfo(QStringLiteral("Show alert: ") + request.title);
    shell().showAlert(std::move(request));
}

void VxApp::chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                               std::function<void(const SaveChoice&)> chosen) {
    shell().chooseSaveLocation(suggestedName, fileType, std::move(chosen));
}
