#pragma once
// The launch's upgrade step: compares the build that ran last (the app-info
// record's version) with the running build, installs the preloaded plugins on
// a brand-new install or after an upgrade, then records the running build.
// Builds compare as whole signed 64-bit decimals (Util/DecimalInteger.h): a
// stored "0" or non-number is a brand-new install, a higher running build an
// upgrade. The app-info record is saved last, so a launch cut short before it
// runs the step again.
#include <QString>
#include <functional>
#include <optional>

class AppInfoStore;

class UpgradeStep {
  public:
    struct Dependencies {
        AppInfoStore& appInfo;
        QString buildNumber;                     // the running build, as built
        std::function<void()> installPreloaded;  // the preloaded installation
    };

    explicit UpgradeStep(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

    // Decides, installs when due, sends the usage event, then stores and saves
    // the running build. The app-info record is saved last, so a run cut short
    // is decided alike at the next launch.
    void run();

    // A stored version that is no number, or 0, is a brand-new install.
    bool isBrandNewInstalled();
    // Asked when not brand new: a version or build that is no number, or a
    // build above the stored version.
    bool isUpgraded();

  private:
    // The stored version as a number; nothing (logged) when it is none.
    std::optional<qint64> storedVersion();

    Dependencies dependencies_;
};
