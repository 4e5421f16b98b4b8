/*
 * Drives a pane that stores a log level, opens the logs folder and asks for a debug console, with
 * the live actions instead of fakes. The tests therefore work on state shared by the process: the
 * standard settings, the shared app object and the data folder. The fixture puts a recording shell
 * into the app object before a test, then takes it out and clears the stored level afterwards.
 * Results are read back from the settings, the day's log file, the sent events and the shell's
 * lists.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "Preferences/AdvancedViewController.h"
#include "Preferences/PreferencesTestSupport.h"
#include "Service/VxApp.h"
#include "Util/Logger.h"
#include "Util/PreferKey.h"

using namespace preferencestest;

namespace {

// A file that cannot be opened reads as empty text, so a missing log would pass a check that a
// line is absent. The check that another line is present catches that case.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class RecordingShell : public VxAppShell {
  public:
    QStringList toasts;
    QStringList consoles;
    void showToast(const QString& text) override { toasts << text; }
    void showDebugConsole(const QString& pluginID) override { consoles << pluginID; }
};

class AdvancedViewControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { VxApp::shared().installShell(&shell); }
    void TearDown() override {
        // Runs while the shell member still exists, so the app object is not left pointing at a
        // destroyed shell.
        VxApp::shared().installShell(nullptr);
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, QVariant()));
    }

    RecordingShell shell;
};

}  // namespace

TEST_F(AdvancedViewControllerTest, LevelPopUpShowsTheStoredLevel) {
    // With nothing stored the pop-up shows info, but a stored value that is no known level shows
    // debug. Case counts: "Error" is as unknown as "bogus".
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), "info"}, {"warning", "warning"}, {"bogus", "debug"}, {"Error", "debug"}};
    for (const auto& [stored, shown] : cases) {
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, stored));
        AdvancedViewController pane(AdvancedViewController::Actions::live());
        pane.view();
        EXPECT_EQ(pane.logLevelPopUpButton->currentText(), shown) << stored.toString().toStdString();
        EXPECT_EQ(pane.logLevelPopUpButton->count(), 5);
    }
}

TEST_F(AdvancedViewControllerTest, ChosenLevelIsStoredAndKeepsLowerLinesOutOfTheDayFile) {
    setupLogger(UserDefaults::standard());
    AdvancedViewController pane(AdvancedViewController::Actions::live());
    pane.view();
    pane.logLevelPopUpButton->setCurrentText("warning");
    // Changing the text from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    emit pane.logLevelPopUpButton->activated(3);

    EXPECT_EQ(preferString(UserDefaults::standard(), PreferKey::logLevel), "warning");
    EXPECT_EQ(lastEventProperties("setLogLevel"), (QJsonObject{{"from", "preferences"}, {"level", "warning"}}));
    logInfo("an info line after the change");
    logWarning("a warning line after the change");
    const QString dayFile = readAll(Path::logs().string() + "/" + todayLogFileName());
    EXPECT_FALSE(dayFile.contains("an info line after the change"));
    EXPECT_TRUE(dayFile.contains("a warning line after the change"));
    // The level in force outlasts this test, so it is put back to info through the logger's own
    // function.
    setLogLevel(UserDefaults::standard(), LogLevel::info);
}

TEST_F(AdvancedViewControllerTest, RevealMakesAndOpensTheLogsFolder) {
    OpenedUrls opened;
    const QString logs = Path::data().string() + "/logs";
    // With the folder gone beforehand, the isDir check below proves that the click made it.
    QDir(logs).removeRecursively();
    AdvancedViewController pane(AdvancedViewController::Actions::live());
    pane.view();
    pane.revealLogsButton->click();
    EXPECT_TRUE(QFileInfo(logs).isDir());
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(logs)});
    EXPECT_EQ(lastEventProperties("revealLogsDir")["from"], "preferences");

    // A file in the folder's place: a toast, and nothing handed to the file browser.
    QDir(logs).removeRecursively();
    QFile blocker(logs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    pane.revealLogsButton->click();
    // Still the one URL from the first click.
    EXPECT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(shell.toasts, QStringList{"The logs folder could not be made."});
    // Clears the path again so that the logs folder can be made there later.
    QFile::remove(logs);
}

TEST_F(AdvancedViewControllerTest, ConsoleButtonOpensTheConsoleOnEveryPlugin) {
    AdvancedViewController pane(AdvancedViewController::Actions::live());
    pane.view();
    pane.showDebugConsoleButton->click();
    // One entry with an empty identifier: the console was asked for once, with no plugin named.
    EXPECT_EQ(shell.consoles, QStringList{QString()});
    EXPECT_EQ(lastEventProperties("showDebugConsole")["from"], "preferences");
}
