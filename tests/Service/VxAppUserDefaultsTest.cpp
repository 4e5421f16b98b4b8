/*
 * Start-up and restore of the application's settings are run against the shared application
 * object. Between them the tests compare three places that must agree: the value read through
 * UserDefaults::standard(), the settings file read again by a second UserDefaults, and the
 * autostart entry on disk. The application object and the standard store are shared by the whole
 * process, so the fixture clears the login choice before each test. XDG_CONFIG_HOME points at a
 * temporary folder meanwhile, and the entry is looked for there.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Service/VxApp.h"
#include "Util/Logger.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"

namespace {

// Each test gets its own autostart folder and a settings store without a login choice.
class VxAppUserDefaultsTest : public ::testing::Test {
  protected:
    // The old XDG_CONFIG_HOME is saved before it is replaced, so TearDown can put it back. An
    // invalid QVariant stands for no choice, and it goes into both the stored and the registered
    // values because a read falls back from the first to the second.
    void SetUp() override {
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::launchAtLogin, QVariant()));
        // Forget what an earlier launch in this process registered for the login choice.
        UserDefaults::standard().registerDefaults({{rawValue(PreferKey::launchAtLogin), QVariant()}});
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfig); }

    QString entryPath() const { return config.path() + "/autostart/app.tavo.Tavo.desktop"; }

    // Made anew with each fixture object and deleted with its contents at the end, so no entry
    // carries over to the next test.
    QTemporaryDir config;
    QByteArray savedConfig;
};

// A file that can't be opened reads as an empty string, so a missing entry fails the content
// checks rather than stopping the test.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST_F(VxAppUserDefaultsTest, FirstLaunchRegistersDefaultsAndSwitchesLoginLaunchOn) {
    VxApp::shared().setupUserDefaults();
    const struct {
        PreferKey key;
        QVariant value;
    } cases[] = {
        {PreferKey::toggleApp, 3},
        {PreferKey::togglePasteHistory, 1},
        {PreferKey::pinMini, false},
        {PreferKey::showMenuBar, true},
        {PreferKey::showTavoIconMenuBar, true},
        {PreferKey::dockPluginID, "app.tavo.preverved.none"},
        {PreferKey::autoInstallPreloadedPluginsAtLaunch, true},
        {PreferKey::forceEngOnSearch, false},
        {PreferKey::launchAtLogin, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preferValue(UserDefaults::standard(), c.key), c.value) << rawValue(c.key).toStdString();

    const QString entry = readAll(entryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\" --login-launch\n"))
        << entry.toStdString();
}

TEST_F(VxAppUserDefaultsTest, StoredChoiceIsNeverChangedAtLaunch) {
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::launchAtLogin, false));
    VxApp::shared().setupUserDefaults();
    EXPECT_EQ(preferValue(UserDefaults::standard(), PreferKey::launchAtLogin), false);
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(VxAppUserDefaultsTest, RefusedLoginLaunchReadsFalseForThisRunOnly) {
    QFile blocker(config.path() + "/autostart");  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VxApp::shared().setupUserDefaults();
    EXPECT_EQ(preferValue(UserDefaults::standard(), PreferKey::launchAtLogin), false);

    // A second store on the same file shows what was really saved: the false read above isn't in
    // it, so it lives only in this process.
    UserDefaults reread(UserDefaults::standard().filePath());
    EXPECT_FALSE(reread.contains(rawValue(PreferKey::launchAtLogin)));  // the next launch tries again
}

TEST_F(VxAppUserDefaultsTest, DisablingRemovesTheEntry) {
    ASSERT_TRUE(VxApp::shared().launchAtLogin(true));
    // The mask covers Qt's read, write and execute bits for group (0x0070) and others (0x0007), so
    // only the owner may have access.
    EXPECT_EQ(QFile::permissions(entryPath()) & 0x0077, 0);
    EXPECT_TRUE(VxApp::shared().launchAtLogin(false));
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_TRUE(VxApp::shared().launchAtLogin(false));  // nothing to remove is no failure
}

TEST_F(VxAppUserDefaultsTest, ObserversSeeRegisteredDefaultsAndChanges) {
    std::vector<QVariant> seen;
    rx::Disposable subscription =
        observePrefer(UserDefaults::standard(), PreferKey::showMenuBar).subscribe([&seen](const QVariant& value) {
            seen.push_back(value);
        });
    VxApp::shared().setupUserDefaults();
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, false));
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, QVariant()));
    subscription.dispose();
    ASSERT_FALSE(seen.empty());
    // Just the last three values count, since earlier ones may have arrived before them: true from
    // the registered default, false from the stored value, then true again once the stored value
    // is cleared.
    EXPECT_EQ(std::vector<QVariant>(seen.end() - 3, seen.end()), (std::vector<QVariant>{true, false, true}));
}

TEST_F(VxAppUserDefaultsTest, RestoreForgetsTheSettingsButTheLayoutAndAppliesTheDefaultsAtOnce) {
    VxApp::shared().setupUserDefaults();
    UserDefaults& defaults = UserDefaults::standard();
    const std::pair<QString, QVariant> stored[] = {
        {"toggleApp", 4},
        {"togglePasteHistory", 0},
        {"pinMini", true},
        {"showMenuBar", false},
        {"launchAtLogin", false},
        {"logLevel", "warning"},
        {"searchEngine", "Bing"},
        {"forceEngOnSearch", true},
        {"dockPluginID", "com.example.dock"},
        {"showTavoIconMenuBar", false},
        {"reportingHost", "reports.example"},
    };
    for (const auto& [key, value] : stored) ASSERT_TRUE(defaults.set(key, value));
    // The entry has to be gone before the restore, so that an entry found at the end must come
    // from the restore itself.
    ASSERT_TRUE(VxApp::shared().launchAtLogin(false));
    auto destination = std::make_shared<CapturingSink>();
    addLogDestination(destination, LogLevel::warning);

    VxApp::shared().restoreDefaults();

    UserDefaults reread(defaults.filePath());
    for (const char* removed : {"toggleApp", "togglePasteHistory", "pinMini", "showMenuBar", "logLevel", "searchEngine",
                                "forceEngOnSearch"}) {
        EXPECT_FALSE(reread.contains(removed)) << removed;
    }
    // Equal values alone could mean that neither store holds the key, so its presence in the file
    // is checked as well.
    for (const char* kept : {"dockPluginID", "showTavoIconMenuBar", "reportingHost"}) {
        EXPECT_EQ(reread.object(kept), defaults.object(kept)) << kept;
        EXPECT_TRUE(reread.contains(kept)) << kept;
    }
    EXPECT_EQ(preferValue(UserDefaults::standard(), PreferKey::toggleApp), 3) << "the registered default applies again";
    // The first-run rule ran again: launching at login is on, entry and choice alike.
    EXPECT_EQ(reread.object("launchAtLogin"), true);
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_EQ(destination->level(), spdlog::level::info) << "the default level applies at once";
}
