#pragma once
// The application layer's side of VxApp's window commands. The mini window and
// the preferences window install themselves here once they exist; until then
// the inherited commands report that there is nothing to show.
#include <memory>

#include "Popover/PluginPopoverPresenter.h"
#include "Service/VxAppShell.h"

class MiniWindowController;

class AppShell : public VxAppShell {
public:
    // Installs the popover window with the popover service for the shell's life.
    AppShell();
    ~AppShell() override;

    void showMiniWindow() override;
    void hideMiniWindow() override;
    void toggleMiniWindow() override;
    void toggleMiniWithPasteHistory() override;
    void setDockIconShown(bool shown) override;
    void checkForUpdates(bool inBackground) override;
    void clearWebKitCache() override;
    void showToast(const QString& text) override;
    void showAlert(AlertRequest request) override;
    void chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                            std::function<void(const SaveChoice&)> chosen) override;

    // The mini window's controller, made on first use and kept for the process.
    MiniWindowController& miniWindowController();

private:
    PluginPopoverPresenter popovers_;
    std::unique_ptr<MiniWindowController> miniWindowController_;
};
