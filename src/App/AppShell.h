#pragma once
// The application layer's side of VxApp's window commands. The mini window and
// the preferences window install themselves here once they exist; until then
// the inherited commands report that there is nothing to show.
#include <QIcon>
#include <memory>

#include "App/TaskBarListing.h"
#include "Platform/LauncherEntry.h"
#include "Popover/PluginPopoverPresenter.h"
#include "Service/VxAppShell.h"

class AppDelegate;
class MiniConsoleWindowController;
class MiniWindowController;
class PreferWindowController;

class AppShell : public VxAppShell {
  public:
    // Installs the popover window with the popover service for the shell's life.
    // The delegate, when given, answers the Help menu's commands.
    explicit AppShell(AppDelegate* delegate = nullptr);
    ~AppShell() override;

    void showMiniWindow() override;
    void hideMiniWindow() override;
    void toggleMiniWindow() override;
    void toggleMiniWithPasteHistory() override;
    void setDockIconShown(bool shown) override;
    // The tile becomes the window icon of every window of ours (task bars and
    // switchers draw it) and a whole-number title the launcher's badge.
    void showDockTile(const std::optional<WDock>& data) override;
    void checkForUpdates(bool inBackground) override;
    void clearWebKitCache() override;
    void showToast(const QString& text) override;
    void showDebugConsole(const QString& pluginID) override;
    QList<QAction*> debugConsoleMenuItems(QObject* parent) override;
    // Runs the open console's command for `keys` (those its Debug items show); false when
    // no console is open or none has these keys.
    bool runDebugConsoleKeys(const QKeySequence& keys);
    void showPreferences(PreferTab tab) override;
    // The preferences on the plugin list.
    void showPluginSettings(const QString& identifier) override;
    void showAlert(AlertRequest request) override;
    void chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                            std::function<void(const SaveChoice&)> chosen) override;
    void setupAccessibility() override;
    void sendSuggestions() override;
    void bugReport() override;

    // The mini window's controller, made on first use and kept for the process.
    MiniWindowController& miniWindowController();
    // The console while its window is open; nothing before the first opening and after closing.
    MiniConsoleWindowController* debugConsole() const { return debugConsole_.get(); }
    // The preferences window's controller, made with every tab on first use and kept for the process.
    PreferWindowController& preferWinController();

  private:
    AppDelegate* delegate_;
    PluginPopoverPresenter popovers_{PopoverServices::live()};
    std::unique_ptr<MiniWindowController> miniWindowController_;
    std::unique_ptr<MiniConsoleWindowController> debugConsole_;
    std::unique_ptr<PreferWindowController> preferWinController_;
    LauncherEntry launcherEntry_;
    TaskBarListing taskBar_;
    std::optional<QIcon> plainWindowIcon_;  // the icon before any tile was drawn
    // Counts the tiles asked for: an icon read late draws only the latest tile.
    const std::shared_ptr<quint64> dockTileTurn_ = std::make_shared<quint64>(0);
};
