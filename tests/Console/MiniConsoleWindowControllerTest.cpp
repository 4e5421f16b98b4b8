/*
 * Opens a real console window on a test store and drives it through its widgets and its
 * controller's methods. Services made by the fixture stand in for plugin reloads and toasts: they
 * record what was asked, and a test ends a reload by hand. The checks then follow an action to the
 * view model's filters, the shown text, the shared store or the saved window frame. Text updates
 * are throttled, so tests that add lines wait for a tick before reading the full text.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include "Console/ConsoleTestSupport.h"
#include "Console/MiniConsoleViewController.h"
#include "Console/MiniConsoleWindow.h"
#include "Console/MiniConsoleWindowController.h"
#include "UI/WindowFrame.h"
#include "Util/Rx/Subject.h"
#include "support/TimerWaits.h"

using namespace consoletest;

namespace {

class MiniConsoleWindowControllerTest : public testing::Test {
  protected:
    // The sources are filled before the console is built, so it opens with two offered plugins and
    // two lines. Waiting for exposure makes sure the window is really on screen when a test
    // starts.
    void SetUp() override {
        data.plugins.accept({plugin("clock"), plugin("weather"), plugin("alarm", false)});
        data.store.add(entry("clock", LogLevel::info, "tick"));
        data.store.add(entry("weather", LogLevel::info, "sunny"));
        console = std::make_unique<MiniConsoleWindowController>(data.sources(), services(), data.defaults);
        console->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(console->window()));
    }

    // Each reload call notes its target, "*" for all plugins, and returns the observable of a new
    // subject. The reload stays pending until the test completes or fails that subject. The
    // lambdas hold this fixture, so it must outlive the console that calls them.
    MiniConsoleWindowController::Services services() {
        return {
            [this](const QString& identifier) {
                reloads << identifier;
                pluginReload = std::make_shared<rx::Subject<rx::Unit>>();
                return pluginReload->asObservable();
            },
            [this] {
                reloads << "*";
                allReload = std::make_shared<rx::Subject<bool>>();
                return allReload->asObservable();
            },
            [this](const QString& text) { toasts << text; },
        };
    }

    QComboBox* pluginChoice() const { return console->consoleWindow()->idPopUpButton(); }
    ConsoleTextView* textView() const { return console->consoleViewController()->consoleTextView(); }
    // The view's text has no line break at its end while a stored message does. Putting it back
    // lets the result be compared with joined messages; an empty view stays empty.
    QString shown() const {
        const QString text = textView()->toPlainText();
        return text.isEmpty() ? text : text + "\n";
    }
    QStringList pluginTitles() const {
        QStringList titles;
        for (int i = 0; i < pluginChoice()->count(); ++i) titles << pluginChoice()->itemText(i);
        return titles;
    }
    MiniConsoleViewModel& model() const { return console->viewModel(); }
    // Lets a tick of the text throttle pass.
    void waitForTick() { ASSERT_TRUE(passTimersDueWithin(MiniConsoleViewModel::kTextThrottleMs)); }

    ConsoleSources data;
    // Replaced at each reload, so these point to the latest one. Holding them here lets a test end
    // a reload after the console is gone.
    std::shared_ptr<rx::Subject<rx::Unit>> pluginReload;
    std::shared_ptr<rx::Subject<bool>> allReload;
    QStringList reloads;
    QStringList toasts;
    // Declared last and so destroyed first, while the sources and the lists its services write to
    // still exist.
    std::unique_ptr<MiniConsoleWindowController> console;
};

TEST_F(MiniConsoleWindowControllerTest, ShowsTheStoreWithItsTitleAndChoices) {
    EXPECT_EQ(console->window()->windowTitle(), "Console");
    EXPECT_EQ(shown(), entry("clock", LogLevel::info, "tick").msg + entry("weather", LogLevel::info, "sunny").msg);
    EXPECT_EQ(pluginTitles(), (QStringList{"All", "clock", "weather"}));
    EXPECT_EQ(console->consoleWindow()->logLevelButton()->currentText(), "debug");
}

TEST_F(MiniConsoleWindowControllerTest, ReloadsTheChosenPluginOrAllAndToastsWhenDone) {
    struct Case {
        const char* what;
        int choice;  // index in the plugin choice; -1 for none
        bool fails;
        QString reloaded;
        QStringList toasts;
    };
    // The choices are All at 0, clock at 1 and weather at 2. With nothing chosen, the reload falls
    // back to all plugins.
    const Case cases[] = {
        {"All", 0, false, "*", {"All plugins reloaded."}},
        {"nothing chosen", -1, false, "*", {"All plugins reloaded."}},
        {"one plugin", 1, false, "clock", {"clock reloaded."}},
        {"a failed reload shows no toast", 2, true, "weather", {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparisons below see that case's records alone.
        reloads.clear();
        toasts.clear();
        pluginChoice()->setCurrentIndex(c.choice);
        console->reloadPlugins();
        EXPECT_EQ(reloads, QStringList{c.reloaded}) << c.what;
        EXPECT_TRUE(toasts.isEmpty()) << c.what << ": no toast before the reload ends";
        if (c.reloaded == "*") {
            c.fails ? allReload->onError(VxError::app("broken")) : allReload->onCompleted();
        } else {
            c.fails ? pluginReload->onError(VxError::app("broken")) : pluginReload->onCompleted();
        }
        // Runs the event loop for a moment, so a toast that is delivered late is seen too, also
        // where none is expected.
        QTest::qWait(20);
        EXPECT_EQ(toasts, c.toasts) << c.what;
    }

    // A reload that ends after the console went is no longer reported.
    toasts.clear();
    pluginChoice()->setCurrentIndex(0);
    console->reloadPlugins();
    // Destroys the console while its reload is pending; the fixture still holds the subject and
    // completes it afterwards.
    console.reset();
    allReload->onCompleted();
    QTest::qWait(20);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(MiniConsoleWindowControllerTest, ThePluginChoiceFiltersAndOpeningOnAMissingPluginChangesNothing) {
    console->selectPlugin("alarm");  // disabled, so not offered
    EXPECT_EQ(pluginChoice()->currentText(), "All");
    EXPECT_EQ(model().filterLogID.value(), "");

    console->selectPlugin("clock");
    EXPECT_EQ(model().filterLogID.value(), "clock");
    EXPECT_EQ(shown(), entry("clock", LogLevel::info, "tick").msg);
    // An unknown name leaves the earlier choice in force instead of falling back to All.
    console->selectPlugin("gone");
    EXPECT_EQ(pluginChoice()->currentText(), "clock");
    EXPECT_EQ(model().filterLogID.value(), "clock");

    // A new plugin list keeps the filter's entry chosen without choosing anything itself.
    data.plugins.accept({plugin("alarm"), plugin("clock")});
    // clock moves from index 1 to index 2 here, so the choice has to follow the plugin's name and
    // not its position.
    EXPECT_EQ(pluginTitles(), (QStringList{"All", "alarm", "clock"}));
    EXPECT_EQ(pluginChoice()->currentText(), "clock");

    // Qt does not emit activated when code sets the index, so the handler is called directly.
    pluginChoice()->setCurrentIndex(0);
    console->didSelectPlugin();
    EXPECT_EQ(model().filterLogID.value(), "") << "All clears the plugin filter";
}

TEST_F(MiniConsoleWindowControllerTest, DisablingTheFilteredPluginKeepsItsEntryChosenUntilAnotherIsChosen) {
    console->selectPlugin("clock");
    data.plugins.accept({plugin("clock", false), plugin("weather")});
    // The disabled plugin comes after the enabled ones, and is listed at all because the filter
    // still names it.
    EXPECT_EQ(pluginTitles(), (QStringList{"All", "weather", "clock"}));
    EXPECT_EQ(pluginChoice()->currentText(), "clock") << "the pop-up names the filter in force";
    EXPECT_EQ(model().filterLogID.value(), "clock");
    // Lets the tick started by the earlier changes pass, so the two new lines are judged on their
    // own. "rain" reaches the store but not the filtered view.
    waitForTick();
    data.store.add(entry("weather", LogLevel::info, "rain"));
    data.store.add(entry("clock", LogLevel::info, "last tick"));
    waitForTick();
    EXPECT_EQ(shown(), entry("clock", LogLevel::info, "tick").msg + entry("clock", LogLevel::info, "last tick").msg);

    // Enabled again, it is listed in its place; disabled again and left for All, it goes.
    data.plugins.accept({plugin("clock"), plugin("weather")});
    EXPECT_EQ(pluginTitles(), (QStringList{"All", "clock", "weather"}));
    EXPECT_EQ(pluginChoice()->currentText(), "clock");
    data.plugins.accept({plugin("clock", false), plugin("weather")});
    pluginChoice()->setCurrentIndex(0);
    // Leaving the filter also rebuilds the list, because the entry was kept for that filter alone.
    console->didSelectPlugin();
    EXPECT_EQ(model().filterLogID.value(), "");
    EXPECT_EQ(pluginTitles(), (QStringList{"All", "weather"}));
    EXPECT_EQ(pluginChoice()->currentText(), "All");
}

TEST_F(MiniConsoleWindowControllerTest, TheLevelChoiceAndTheFilterFieldReachTheViewModel) {
    QComboBox* levels = console->consoleWindow()->logLevelButton();
    levels->setCurrentText("error");
    // Emitted by hand, since setting the text from code does not count as a choice by the user.
    emit levels->activated(levels->currentIndex());
    EXPECT_EQ(model().logLevel.value(), LogLevel::error);

    QLineEdit* field = console->consoleWindow()->filterTextField();
    QTest::keyClicks(field, "sun");
    // Part of the word may already have arrived, so the check is just that the whole word has not.
    EXPECT_NE(model().filterText.value(), "sun") << "typing within the throttle's window waits";
    EXPECT_TRUE(QTest::qWaitFor([&] { return model().filterText.value() == "sun"; }, 2000));
}

TEST_F(MiniConsoleWindowControllerTest, ABurstShowsItsFirstLineAtOnceThenCatchesUpEveryTick) {
    waitForTick();  // the opening's own tick has passed
    data.store.add(entry("clock", LogLevel::info, "burst 0"));
    EXPECT_TRUE(shown().endsWith("burst 0\n")) << "the first line after a quiet spell shows at once";
    // One line every 20 ms for about 800 ms: without the throttle every line would be an update.
    int updates = 0;
    // A shown line is one block of the document, so a changed block count means that the text was
    // updated.
    int blocks = textView()->document()->blockCount();
    QElapsedTimer burst;
    burst.start();
    for (int i = 1; i <= 40; ++i) {
        data.store.add(entry("clock", LogLevel::info, QStringLiteral("burst %1").arg(i)));
        // Waiting runs the event loop, which lets the throttle's timer fire during the burst.
        QTest::qWait(20);
        if (textView()->document()->blockCount() != blocks) ++updates;
        blocks = textView()->document()->blockCount();
    }
    // However long a loaded machine takes over the burst, the text changes at most once per tick.
    EXPECT_LE(updates, burst.elapsed() / earliestFiring(MiniConsoleViewModel::kTextThrottleMs) + 1)
        << "at most one update per 400 ms";
    waitForTick();
    EXPECT_TRUE(shown().endsWith("burst 40\n"));
    // Two lines from SetUp plus "burst 0" to "burst 40", which are 41.
    EXPECT_EQ(textView()->document()->blockCount(), 2 + 41);
}

TEST_F(MiniConsoleWindowControllerTest, ClearUnderAPluginFilterEmptiesTheStoreForEveryPlugin) {
    console->selectPlugin("clock");
    // Clearing acts on the store and not on the filtered view, so weather's line goes as well.
    console->clearConsole();
    EXPECT_EQ(data.store.count(), 0);
    waitForTick();
    EXPECT_EQ(shown(), "");
    console->selectPlugin("weather");
    pluginChoice()->setCurrentIndex(0);
    console->didSelectPlugin();
    EXPECT_EQ(shown(), "") << "no other plugin's lines are left either";
}

TEST_F(MiniConsoleWindowControllerTest, TheStoreIsNotTrimmedWhileTheConsoleIsOnScreen) {
    // SetUp has already shown the window, so the flag is off from the start. It belongs to the
    // shared store and has to come back on whenever the window leaves the screen, whether hidden
    // or destroyed.
    EXPECT_FALSE(data.store.autoClear);
    console->window()->hide();
    EXPECT_TRUE(data.store.autoClear);
    console->showWindow();
    EXPECT_FALSE(data.store.autoClear);
    console.reset();
    EXPECT_TRUE(data.store.autoClear) << "a console that goes while shown gives trimming back";
}

TEST_F(MiniConsoleWindowControllerTest, TheNextConsoleOpensWhereTheLastOneLeftTheScreen) {
    const QRect left(150, 120, 700, 420);
    console->window()->setGeometry(left);
    // Hiding stores the frame in the shared settings. The next controller takes it up when it is
    // built, so its geometry is right before it is shown.
    console->window()->hide();
    MiniConsoleWindowController next(data.sources(), services(), data.defaults);
    EXPECT_EQ(next.window()->geometry(), left);

    // Settings of their own: a console kept elsewhere opens where it would anyway.
    ConsoleSources elsewhere;
    MiniConsoleWindowController other(elsewhere.sources(), services(), elsewhere.defaults);
    EXPECT_NE(other.window()->geometry(), left);
}

TEST_F(MiniConsoleWindowControllerTest, OpensWithItsFrameInsideTheScreensAvailableArea) {
    const QRect area = console->window()->screen()->availableGeometry();
    // Its usual size (wider than the test screen's 800 pixels), and a place kept from a larger
    // screen: from the area's centre, larger than the area.
    const std::vector<std::optional<QRect>> kept{std::nullopt, QRect(area.center(), area.size() + QSize(200, 100))};
    for (const std::optional<QRect>& frame : kept) {
        // Fresh settings for each round, so no frame is carried over from the round before or from
        // the fixture's console.
        ConsoleSources elsewhere;
        // Saved before the controller is built, because that is when the stored frame is read.
        if (frame) ConsoleWindowFrame(elsewhere.defaults).save(*frame);
        MiniConsoleWindowController opened(elsewhere.sources(), services(), elsewhere.defaults);
        opened.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened.window()));
        const QWidget* window = opened.window();
        // pos() counts the window manager's frame but size() does not, so the margins are added to
        // get the whole outer rectangle.
        const QRect framed(window->pos(), window->size().grownBy(windowFrame(*window)));
        EXPECT_TRUE(area.contains(framed)) << frame.has_value() << " " << framed.x() << "," << framed.y() << " "
                                           << framed.width() << "x" << framed.height();
    }
}

TEST_F(MiniConsoleWindowControllerTest, DebugItemsAreReloadClearAndASeparatorWithTheWindowsKeys) {
    // Stands for the menu that takes the items. They are used after the console is destroyed, so
    // they must not go with it.
    QObject owner;
    const QList<QAction*> items = console->debugItems(&owner);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Reload");
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(items[1]->text(), "Clear");
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_TRUE(items[2]->isSeparator());

    items[1]->trigger();
    EXPECT_EQ(data.store.count(), 0);
    // Sent to the window and not to the item, which shows that the shortcut works without a menu.
    // The choice is still All, so the record is "*".
    QTest::keyClick(console->window(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(reloads, QStringList{"*"}) << "the window answers its own shortcut";

    console.reset();
    items[0]->trigger();  // the console went: the item does nothing
    EXPECT_EQ(reloads, QStringList{"*"});
}

}  // namespace
