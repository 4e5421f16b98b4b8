#pragma once
// The window commands of VxApp. The application layer owns the windows, so it
// installs a shell at start-up; until it does (and for windows not built yet)
// these defaults only report that there is nothing to show.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "DataModel/WDock.h"

#include "Service/AlertRequest.h"
#include "Service/PreferTab.h"

class QAction;
class QObject;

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
    // Draws the Dock tile from a plugin's content; nothing restores the plain icon.
    virtual void showDockTile(const std::optional<WDock>& /*data*/) {}
    virtual void showPluginSettings(const QString& /*identifier*/) {}
    virtual void checkForUpdates(bool inBackground);
    // Shows a short text in the toast window, which fades out by itself.
    virtual void showToast(const QString& text);
    // Removes everything web views stored (cookies, caches, local storage).
    virtual void clearWebKitCache() {}
    // Shows the plugin console, filtered on the plugin when one is named and listed.
    virtual void showDebugConsole(const QString& pluginID);
    // While a console exists: its Reload and Clear items and a separator, owned by
    // `parent`, for the top of the Debug submenu; otherwise nothing.
    virtual QList<QAction*> debugConsoleMenuItems(QObject* /*parent*/) { return {}; }
    // Returns at once; the alert shows later on the main thread and runs the chosen action.
    virtual void showAlert(AlertRequest request);
    // Main thread. Asks where to save a file of that type (an extension without the dot),
    // offering the suggested name when given, and returns at once; `chosen` runs later on
    // the main thread with the choice.
    virtual void chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                                    std::function<void(const SaveChoice&)> chosen);
    // At launch: learns whether the session offers what the keyboard features
    // need and, when it does not, says what is missing.
    virtual void setupAccessibility() {}
    // The Help menu's feedback mail and problem report.
    virtual void sendSuggestions();
    virtual void bugReport();
};
