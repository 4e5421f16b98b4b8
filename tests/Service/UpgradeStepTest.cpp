/*
 * Checks what UpgradeStep decides from the stored app-info version and the current build, and that
 * a launch cut short can be made up for by the next. Most tests work in a temporary folder: they
 * prepare an app-info file or leave it out, run the step, then read back the log lines, the usage
 * events, the stored version or the plugins folder. The others cover a save that fails and the
 * preference that switches the installation off.
 */
#include "Service/UpgradeStep.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Plugin/PreloadedPlugins.h"
#include "Service/AppInfo.h"
#include "Service/VxApp.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"
#include "support/PreloadedArchive.h"
#include "support/SentEvents.h"

namespace {

enum class Decision { brandNew, upgraded, nothing };

struct Outcome {
    Decision decision = Decision::nothing;
    QStringList lines;  // info lines of the step
    QString storedVersion;
};

// Runs one step against an app-info file of its own. No stored version means that no file is
// written, which differs from an empty string, where the file exists with an empty version. The
// decision is read from the usage event whose count grew during the run, so both counts must be
// taken before it.
Outcome runStep(const std::optional<QString>& storedVersion, const QString& build) {
    QTemporaryDir folder;
    const QString path = folder.path() + "/appInfo.dat";
    if (storedVersion) {
        AppInfo stored = AppInfo::makeNew();
        stored.version = *storedVersion;
        EXPECT_TRUE(writeAppInfo(stored, path));
    }
    AppInfoStore store([&] { return std::optional(path); });
    const qsizetype brandNewEvents = sentEventCount("appBrandNewInstalled");
    const qsizetype upgradedEvents = sentEventCount("appUpgraded");
    int installs = 0;
    LogCapture log;
    UpgradeStep({store, build, [&] { ++installs; }}).run();

    Outcome outcome;
    outcome.lines = log.texts(spdlog::level::info);
    // An unreadable file gives the version of a default AppInfo here, and the caller's comparison
    // with the build then shows the failure.
    outcome.storedVersion = readAppInfo(path).value_or(AppInfo()).version;
    const bool brandNew = sentEventCount("appBrandNewInstalled") > brandNewEvents;
    const bool upgraded = sentEventCount("appUpgraded") > upgradedEvents;
    // The condition covers the whole "brandNew || upgraded": one install is expected if either
    // event was sent, none otherwise.
    EXPECT_EQ(installs, brandNew || upgraded ? 1 : 0);
    outcome.decision = brandNew ? Decision::brandNew : upgraded ? Decision::upgraded : Decision::nothing;
    return outcome;
}

}  // namespace

TEST(UpgradeStep, decidesFromStrictNumbersAndStoresTheBuildAsItIs) {
    const QString cantReadOld = "Can't read old version. appInfo.version: ";
    const QString saved = "Save app info result: true";
    struct Case {
        std::optional<QString> stored;
        QString build;
        Decision decision;
        QStringList lines;
    };
    // A stored version counts only if its whole text is a number that fits: "1.2", "", " 12" and
    // the twenty-digit value end as a brand new install, just as "0" does. "+7" is compared as 7
    // but named "+7" in the upgrade line. 99999999999 is beyond 32 bits and still compares
    // correctly. If only the new build is unreadable, the step takes it for an upgrade.
    const Case cases[] = {
        {std::nullopt, "1201", Decision::brandNew, {"App Info file not found.", "Brand new install.", saved}},
        {"0", "1201", Decision::brandNew, {"Brand new install.", saved}},
        {"1.2", "1201", Decision::brandNew, {cantReadOld + "1.2", "Brand new install.", saved}},
        {"", "1201", Decision::brandNew, {cantReadOld, "Brand new install.", saved}},
        {" 12", "1201", Decision::brandNew, {cantReadOld + " 12", "Brand new install.", saved}},
        {"99999999999999999999",
         "1201",
         Decision::brandNew,
         {cantReadOld + "99999999999999999999", "Brand new install.", saved}},
        {"-5",
         "1201",
         Decision::upgraded,
         {"newVersion: 1201 oldVersion: -5", "Upgraded.", "Upgraded from -5.", saved}},
        {"+7", "8", Decision::upgraded, {"newVersion: 8 oldVersion: 7", "Upgraded.", "Upgraded from +7.", saved}},
        {"1200",
         "1201",
         Decision::upgraded,
         {"newVersion: 1201 oldVersion: 1200", "Upgraded.", "Upgraded from 1200.", saved}},
        {"1201", "1200", Decision::nothing, {"newVersion: 1200 oldVersion: 1201", "Nothing to do.", saved}},
        {"1201", "1201", Decision::nothing, {"newVersion: 1201 oldVersion: 1201", "Nothing to do.", saved}},
        {"99999999999",
         "100000000000",
         Decision::upgraded,
         {"newVersion: 100000000000 oldVersion: 99999999999", "Upgraded.", "Upgraded from 99999999999.", saved}},
        {"99999999999",
         "1201",
         Decision::nothing,
         {"newVersion: 1201 oldVersion: 99999999999", "Nothing to do.", saved}},
        {"1200",
         "abc",
         Decision::upgraded,
         {"Can't read new version. appInfo.version: abc", "Upgraded from 1200.", saved}},
        {"1200", "", Decision::upgraded, {"Can't read new version. appInfo.version: ", "Upgraded from 1200.", saved}},
    };
    for (const Case& c : cases) {
        const std::string name = c.stored.value_or("(no file)").toStdString() + " -> " + c.build.toStdString();
        const Outcome outcome = runStep(c.stored, c.build);
        EXPECT_EQ(outcome.decision, c.decision) << name;
        EXPECT_EQ(outcome.lines, c.lines) << name;
        // The build is stored whatever was decided, even when it is "abc", empty or lower than
        // before. After going from 1201 to 1200, the file holds 1200.
        EXPECT_EQ(outcome.storedVersion, c.build) << name;
    }
}

TEST(UpgradeStep, aFailedSaveIsReportedAndTheCompletionStillRuns) {
    // The parent folder does not exist, so the write cannot succeed. The step has to log that
    // result and return without throwing.
    AppInfoStore store([] { return std::optional<QString>("/nonexistent-folder/appInfo.dat"); });
    LogCapture log;
    UpgradeStep({store, "5", [] {}}).run();
    EXPECT_TRUE(log.texts(spdlog::level::info).contains("Save app info result: false"));
}

TEST(UpgradeStep, switchedOffInstallsNothing) {
    VxApp& app = VxApp::shared();
    ASSERT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::autoInstallPreloadedPluginsAtLaunch, false));
    // The folder is compared with its own earlier state, so the test does not need it to be empty.
    const auto before = folderSnapshot(Path::plugins().string());
    LogCapture log;
    app.installPreloadedPlugins();
    EXPECT_TRUE(
        log.contains("value for .autoInstallPreloadedPluginsAtLaunch is false, won't install preloaded plugins."));
    EXPECT_EQ(folderSnapshot(Path::plugins().string()), before);
    EXPECT_TRUE(app.upgradedAtLaunchPluginList().isEmpty());
    // The preference is kept in the shared standard defaults, so it is removed again to keep it
    // from switching off installs in other tests.
    ASSERT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::autoInstallPreloadedPluginsAtLaunch}));
}

// --- A launch cut short anywhere is finished alike by the next one ---

namespace {

// Thrown to break off a launch at a chosen point. Having its own type, it cannot be confused with
// a real error in EXPECT_THROW.
struct Stop {};

// Where a launch is cut short: a step of the installation (its n-th time), or
// just before the app-info record is saved.
struct StopAt {
    // Left empty, it equals no step, so a default StopAt lets the launch run to its end.
    std::optional<PreloadedPlugins::Step> step;
    int occurrence = 1;
    bool beforeSaving = false;
};

// The files of one user, kept across launches so that the second finds what the first left behind.
// The root has to stay the first member, because the paths below it are initialised from it in
// order of declaration.
struct Profile {
    QTemporaryDir root;
    QString plugins = root.path() + "/plugins";
    QString archive = root.path() + "/preloadedPlugins.zip";
    QString appInfo = root.path() + "/appInfo.dat";

    explicit Profile(bool upgrade) {
        QDir().mkpath(plugins);
        writePreloadedArchive(archive, {{"a", "A"}, {"b", "B"}, {"c", "C"}});
        if (!upgrade) return;
        AppInfo stored = AppInfo::makeNew();
        stored.version = "1200";
        EXPECT_TRUE(writeAppInfo(stored, appInfo));
        // The list names A and B as installed before, but only A has a folder, next to the user's
        // own X. The upgrade is then expected to install A and C: B is listed and has no folder,
        // so it is not brought back.
        PreloadedPlugins::saveToInstalledList({"A", "B"}, plugins);
        writeUserPlugin(plugins, {"a", "A"});
        writeUserPlugin(plugins, {"x", "X"});
    }

    // One launch; gives the identifiers it installed.
    QStringList launch(const StopAt& stop = {}) const {
        bool saving = false;
        // The flag turns true only once the installation is done, so a path asked for earlier, to
        // read the old version, is still given. The next request throws before anything is
        // written.
        AppInfoStore store([&] {
            if (saving && stop.beforeSaving) throw Stop();
            return std::optional(appInfo);
        });
        QStringList installed;
        int reached = 0;
        const auto cut = [&](PreloadedPlugins::Step step) {
            // Only the chosen step is counted, thanks to the order of the two conditions. With
            // movedIn and 2, the first rename makes the count 1 and passes, the second makes it 2
            // and throws.
            if (stop.step == step && ++reached == stop.occurrence) throw Stop();
        };
        UpgradeStep step({store, "1201", [&] {
                              if (const auto done = PreloadedPlugins::install({archive, plugins, cut}))
                                  installed = *done;
                              saving = true;
                          }});
        step.run();
        return installed;
    }

    auto state() const { return std::tuple(folderSnapshot(plugins), readAppInfo(appInfo).value_or(AppInfo()).version); }
};

}  // namespace

TEST(UpgradeStep, aLaunchCutShortIsFinishedByTheNextAsIfNothingHappened) {
    using Step = PreloadedPlugins::Step;
    struct Case {
        const char* name;
        StopAt stop;
    };
    const Case cases[] = {
        {"after unpacking", {Step::unpacked}},
        {"after one rename", {Step::movedIn, 1}},
        {"after two renames", {Step::movedIn, 2}},
        {"after the list", {Step::listSaved}},
        {"before saving the app info", {std::nullopt, 1, true}},
    };
    for (const bool upgrade : {false, true}) {
        Profile uninterrupted(upgrade);
        const QStringList expected = uninterrupted.launch();
        // The uninterrupted launch is the yardstick for all cases below, so it must be right
        // itself before they are compared with it.
        ASSERT_EQ(expected, upgrade ? QStringList({"A", "C"}) : QStringList({"A", "B", "C"}));
        for (const Case& c : cases) {
            const std::string name = std::string(upgrade ? "upgrade, " : "first install, ") + c.name;
            Profile profile(upgrade);
            EXPECT_THROW(profile.launch(c.stop), Stop) << name;
            // The second launch must name the full set again, even where the first had already
            // moved everything in or saved the list. The app-info record is written last, so the
            // old version is still there and the step decides the same way.
            EXPECT_EQ(profile.launch(), expected) << name;
            EXPECT_EQ(profile.state(), uninterrupted.state()) << name;
            // The user's own folder is never touched.
            if (upgrade) {
                EXPECT_EQ(folderSnapshot(profile.plugins + "/a"), folderSnapshot(uninterrupted.plugins + "/a"));
            }
        }
    }
}
