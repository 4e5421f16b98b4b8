#pragma once
// The application's light or dark appearance, following the desktop's. Widgets
// read `isDarkMode` when they paint and redraw on its changes.
#include <QString>
#include <memory>

#include "Util/Rx/Relay.h"

class AppearanceMonitor;

class AppAppearance {
  public:
    // Light until `followDesktop()` reads the desktop; never released.
    static AppAppearance& shared();

    AppAppearance();
    ~AppAppearance();
    AppAppearance(const AppAppearance&) = delete;
    AppAppearance& operator=(const AppAppearance&) = delete;

    // Readable from any thread; written on the main thread.
    rx::Relay<bool> isDarkMode{false};

    // Reads the desktop's appearance now and follows its changes. Main thread,
    // once the application object exists; the application calls it at launch.
    void followDesktop();
    // The desktop reported an appearance change; re-read 0.1 s later.
    void appleInterfaceThemeChanged(const QString& description);
    // Asks the desktop now; false before `followDesktop()`.
    bool desktopIsDark() const;

    // "dark" or "light", as usage events name the theme.
    static QString themeName(bool dark);

  private:
    std::unique_ptr<AppearanceMonitor> monitor_;
};
