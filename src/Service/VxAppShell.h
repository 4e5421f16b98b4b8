#pragma once
// The window commands of VxApp. The application layer owns the windows, so it
// installs a shell at start-up; until it does (and for windows not built yet)
// these defaults only report that there is nothing to show.
#include <QString>
#include <functional>

#include "Service/AlertRequest.h"
#include "Service/PreferTab.h"

// The answer of a save panel: cancelled, or confirmed with the chosen file (which a
// panel may leave empty).
struct SaveChoice {
    bool confirmed = false;
    QString path;
};

class VxAppShell {
public:
    virtual ~VxAppShell() = default;

    virtual void showMiniWindow();
    virtual void hideMiniWindow() {}
    virtual void toggleMiniWindow() {}
    virtual void toggleMiniWithPasteHistory() {}
    // Brings the preferences window forward on that pane.
    virtual void showPreferences(PreferTab tab);
    // Shown: our windows appear in the task bar and the main menu is available.
    virtual void setDockIconShown(bool /*shown*/) {}
    virtual void showPluginSettings(const QString& /*identifier*/) {}
    virtual void checkForUpdates(bool inBackground);
    // Shows a short text in the toast window, which fades out by itself.
    virtual void showToast(const QString& text);
    // Removes everything web views stored (cookies, caches, local storage).
    virtual void clearWebKitCache() {}
    // Returns at once; the alert shows later on the main thread and runs the chosen action.
    virtual void showAlert(AlertRequest request);
    // Main thread. Asks where to save a file of that type (an extension without the dot),
    // offering the suggested name when given, and returns at once; `chosen` runs later on
    // the main thread with the choice.
    virtual void chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                                    std::function<void(const SaveChoice&)> chosen);
};
