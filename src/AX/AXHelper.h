#pragma once
// Watches whether the session offers what the keyboard features need (global
// hot keys, double-tapped modifiers, automatic paste). At launch it records the
// answer; when something is missing it shows the permission window 1.4 s later
// and asks again every second until everything is there, then closes the
// window and sets the application's hot keys up again. Main thread.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "AX/AXAuthWindowController.h"
#include "Platform/InputCapabilities.h"
#include "Service/HotKeyService.h"
#include "Util/Rx/Relay.h"

class AXHelper : public QObject {
  public:
    static constexpr int kShowWindowDelayMs = 1400;
    static constexpr int kPollIntervalMs = 1000;

    struct Dependencies {
        InputCapabilities& capabilities;
        HotKeyService& hotKeys;                  // set up again once everything is there
        std::function<Appearance()> appearance;  // the permission window's
    };

    explicit AXHelper(Dependencies dependencies);
    ~AXHelper() override;

    // The last answer seen.
    rx::Relay<bool> axEnabled{false};

    // Once, at launch.
    void setup();
    // Shows a new permission window (replacing any earlier one) and restarts the poll.
    void showAuthWindow();
    // Restarts the once-a-second poll.
    void startObservingEnableState();

    bool isObserving() const { return timer_.isActive(); }
    // The window last shown, until the poll sees everything there.
    AXAuthWindowController* axWindowController() const { return axWindowController_.get(); }

  private:
    void pollTick();
    void setupHotKeysAgain();

    Dependencies dependencies_;
    QTimer timer_;
    std::unique_ptr<AXAuthWindowController> axWindowController_;
};
