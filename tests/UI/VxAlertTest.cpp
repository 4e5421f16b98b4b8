/*
 * Drives alerts as a user would: a test asks for a window alert or a sheet, finds the VxAlert that
 * appears, clicks a named button or presses Escape, and reads the counts kept by Answers. Window
 * alerts appear later, from the event loop, so they are waited for; a sheet is there when the call
 * returns. After an answer, settle() must run so that the old dialog does not linger into the next
 * case. The screen-size checks run in a separate run of this test program, on an offscreen screen
 * of 1024x600, started by one of the tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <thread>

#include "Service/DesktopRefusalAlerts.h"
#include "Service/PluginUpdateAlerts.h"
#include "UI/VxAlert.h"
#include "UI/WindowFrame.h"
#include "support/OffscreenScreen.h"

namespace {

VxAlert* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden alerts are passed over, so one that was answered but not yet deleted is not taken
        // for the next.
        if (auto* alert = qobject_cast<VxAlert*>(widget); alert != nullptr && alert->isVisible()) return alert;
    }
    return nullptr;
}

// How long a window may take to show before a test gives up on it: far past what showing
// takes, so that a busy machine only makes the test slower.
constexpr int kShowingMs = 60000;

VxAlert* waitForAlert() {
    VxAlert* alert = nullptr;
    // The condition stores what it finds on each poll, so the alert returned is the one that ended
    // the wait. On a timeout the result is null, which callers must check before use.
    return QTest::qWaitFor([&alert] { return (alert = shownAlert()) != nullptr; }, kShowingMs) ? alert : nullptr;
}

void press(VxAlert* alert, const char* buttonName) {
    auto* button = alert->findChild<QPushButton*>(QString::fromLatin1(buttonName));
    // A failed ASSERT leaves only this helper, not the test that called it; it does keep the click
    // from using a null button.
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Counts the answers an alert gives.
struct Answers {
    int confirmed = 0;
    int cancelled = 0;

    AlertRequest request(std::optional<QString> cancelTitle) {
        // Both answers capture this object, so it must outlive the alert and must not be moved
        // while the alert is open.
        return {"Install plugin?",       "From example.org",     "Install", std::move(cancelTitle), QImage(),
                [this] { ++confirmed; }, [this] { ++cancelled; }};
    }
};

// Lets the dialog that was answered be deleted before the next test looks for alerts.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Set only for the run started on the small screen; without it the test meant for that screen
// skips itself.
constexpr const char* kScreenCase = "TAVO_TEST_ALERT_SCREEN";

// Whether all of `widget` shows: nothing it lies in, up to its window, cuts it off.
bool showsWhole(const QWidget* widget) {
    for (const QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        // Each ancestor is checked, since any of them can clip. A button 30 high at y = 90 in a
        // parent 100 high ends at 120, so it counts as cut off even if the window is larger.
        if (!outer->rect().contains(QRect(widget->mapTo(outer, QPoint()), widget->size()))) return false;
        if (outer->isWindow()) break;
    }
    return true;
}

// Whether the picture has a pixel that shows.
bool drawsSomething(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) return true;
        }
    }
    return false;
}

// Qt's warnings while it lives.
class QtWarnings {
  public:
    // The handler is a plain function, so the previous one is kept in a static member. Only one
    // object may live at a time: a second would store handle() as its own predecessor, and each
    // message would then call itself without end.
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::handle); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    static QStringList& seen() {
        // The list is shared and never emptied, so it can still be read after the object is gone,
        // and a later object adds to it.
        static QStringList lines;
        return lines;
    }

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg) seen().append(message);
        // Messages are passed on, so they still reach the test's output.
        if (previous_ != nullptr) previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

QString pluginNames(int count, int nameLength) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Plugin %1 ").arg(i);
        // Pads with an unbroken run of w, which gives no place to wrap. For a length of 20,
        // "Plugin 0 " has 9 characters and gets 11; a prefix longer than the length gets none, as
        // the count may not be negative.
        names.append(name + QString(std::max(0, nameLength - int(name.size())), u'w'));
    }
    return names.join(u'\n');
}

}  // namespace

TEST(VxAlert, WindowAlertAnswersEachButtonOnce) {
    struct Case {
        std::optional<QString> cancelTitle;
        const char* button;
        int confirmed;
        int cancelled;
    };
    const Case cases[] = {
        {std::nullopt, "confirmButton", 1, 0},
        {"Cancel", "confirmButton", 1, 0},
        {"Cancel", "cancelButton", 0, 1},
    };
    for (const auto& [cancelTitle, button, confirmed, cancelled] : cases) {
        SCOPED_TRACE(button);
        Answers answers;
        showAlertWindow(answers.request(cancelTitle));
        VxAlert* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        // The button must exist exactly when a title was given, so an alert without one offers a
        // single answer.
        EXPECT_EQ(alert->findChild<QPushButton*>("cancelButton") != nullptr, cancelTitle.has_value());
        EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
        press(alert, button);
        EXPECT_EQ(answers.confirmed, confirmed);
        EXPECT_EQ(answers.cancelled, cancelled);
        settle();
    }
}

TEST(VxAlert, DismissedWindowAlertRunsNeitherAnswerButASheetCancels) {
    Answers windowAnswers;
    showAlertWindow(windowAnswers.request("Cancel"));
    VxAlert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    QTest::keyClick(alert, Qt::Key_Escape);
    // Neither count can fall below zero, so a sum of 0 means that neither answer ran.
    EXPECT_EQ(windowAnswers.confirmed + windowAnswers.cancelled, 0);
    settle();

    QWidget window;
    window.show();
    Answers sheetAnswers;
    // No cancel title is given, so the sheet has no such button, yet Escape must still run the
    // cancel answer.
    showAlertSheet(&window, sheetAnswers.request(std::nullopt));
    auto* sheet = window.findChild<VxAlert*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(sheetAnswers.confirmed, 0);
    EXPECT_EQ(sheetAnswers.cancelled, 1);
    settle();
}

TEST(VxAlert, WindowAlertFromAWorkerThreadShowsLaterOnTheMainThread) {
    Answers answers;
    std::thread worker([&answers] { showAlertWindow(answers.request(std::nullopt)); });
    // join() does not process events, so the main thread cannot have shown the alert before the
    // check that follows. Only waitForAlert() lets it appear.
    worker.join();
    EXPECT_EQ(shownAlert(), nullptr) << "the call returns before the alert is shown";

    VxAlert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->thread(), QCoreApplication::instance()->thread());
    press(alert, "confirmButton");
    EXPECT_EQ(answers.confirmed, 1);
    settle();
}

TEST(VxAlert, WindowAlertClipsItsIconToACircleAndTheSheetDoesNot) {
    QImage square(32, 32, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::red);
    // Both answers are empty functions, so pressing OK below also covers an alert that has nothing
    // to run.
    AlertRequest request{"Title", "", "OK", std::nullopt, square, {}, {}};

    showAlertWindow(request);
    VxAlert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    // In a square of 32 the corner pixel lies about 22 pixels from the centre, outside a circle of
    // radius 16, so it must be clear while the middle keeps its colour.
    EXPECT_EQ(alert->shownIcon().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(alert->shownIcon().pixelColor(16, 16), QColor(Qt::red));
    press(alert, "confirmButton");
    settle();

    // This window is never shown: the sheet is found as its child, and its picture can be read
    // without waiting.
    QWidget window;
    showAlertSheet(&window, request);
    auto* sheet = window.findChild<VxAlert*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->shownIcon().pixelColor(0, 0), QColor(Qt::red));
}

TEST(VxAlert, WindowAlertStaysAboveTheActiveWindow) {
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    QApplication::setActiveWindow(&onTop);
    // The alert takes its owner from the active window, so asking before the activation has
    // arrived would test another case.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&onTop, kShowingMs));
    Answers answers;
    showAlertWindow(answers.request(std::nullopt));
    VxAlert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowHandle()->transientParent(), onTop.windowHandle());
    press(alert, "confirmButton");
    settle();
}

TEST(VxAlert, WindowAlertFloatsAboveTheApplicationsFloatingWindows) {
    struct Case {
        const char* what;
        Qt::WindowFlags shown;  // the application's window open when the alert comes
        bool floats;            // the alert stays above ordinary windows too
        bool ownedByIt;         // the alert is transient for that window
    };
    // Staying on top is not enough to own the alert: the popover does too, but it refuses the
    // keyboard and so must be passed over like the ordinary window.
    const Case cases[] = {
        {"the preferences, not active (the alert comes from a panel's menu)", Qt::Window | Qt::WindowStaysOnTopHint,
         true, true},
        {"the mini window's panel, not active", Qt::Tool | Qt::WindowStaysOnTopHint, true, true},
        {"an ordinary window, not active", Qt::Window, false, false},
        {"a popover, which never takes the keyboard",
         Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus, false, false},
    };
    for (const auto& [what, shown, floats, ownedByIt] : cases) {
        SCOPED_TRACE(what);
        QWidget window(nullptr, shown);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kShowingMs));
        // With no active window, the alert has to find its owner among the open windows by their
        // flags.
        QApplication::setActiveWindow(nullptr);
        Answers answers;
        showAlertWindow(answers.request(std::nullopt));
        VxAlert* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint), floats);
        EXPECT_EQ(alert->windowHandle()->transientParent() == window.windowHandle(), ownedByIt);
        press(alert, "confirmButton");
        settle();
    }
}

// Alerts on a 1024x600 screen: each lies inside the available area with the window
// manager's frame, its buttons whole and its picture drawn; long lists scroll and long
// words are elided rather than widening the alert.
TEST(VxAlert, FitsA1024x600ScreenWithItsButtonsWholeAndItsIconDrawn) {
    QProcessEnvironment environment;
    environment.insert(kScreenCase, "1");
    QString output;
    const int code = runTestsOnOffscreenScreen({0, 0, 1024, 600}, "VxAlertOnThisScreen.*", environment, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    // An exit status of 0 also comes from a run that found nothing to run, or skipped it.
    EXPECT_TRUE(output.contains("[       OK ] VxAlertOnThisScreen.FitsWithItsButtonsWholeAndItsIconDrawn") &&
                output.contains("[  PASSED  ] 1 test.") && !output.contains("[  SKIPPED ]"))
        << output.toStdString();
}

// Run by the test above, on its screen.
TEST(VxAlertOnThisScreen, FitsWithItsButtonsWholeAndItsIconDrawn) {
    if (!qEnvironmentVariableIsSet(kScreenCase)) GTEST_SKIP() << "run on its screen by VxAlert";
    // With no application icon, and no image in the last request below, the picture found in the
    // alert cannot come from either.
    ASSERT_TRUE(QApplication::windowIcon().isNull()) << "no Dock tile plugin is chosen";
    const QtWarnings warnings;
    AlertRequest refusal;
    // The callback keeps the request instead of showing it. It must be filled by refused() before
    // the table is built, because the table copies it.
    DesktopRefusalAlerts refusals([&refusal](AlertRequest request) { refusal = std::move(request); });
    const QString link = QStringLiteral("https://example.org/") + QString(3000, u'a');
    refusals.refused(link);
    const struct {
        const char* what;
        AlertRequest request;
        bool scrolls;
    } cases[] = {
        {"5 names", checkFailureAlert(5, pluginNames(5, 20)), false},
        {"50 names", checkFailureAlert(50, pluginNames(50, 20)), true},
        {"50 names of 400 characters without a space", checkFailureAlert(50, pluginNames(50, 400)), true},
        {"a hand-off of a 3,000-character link", refusal, false},
        {"a 3,000-character link in the text", {"Could not open", link, "OK", std::nullopt, QImage(), {}, {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showAlertWindow(c.request);
        VxAlert* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, kShowingMs));
        const QRect area = alert->screen()->availableGeometry();
        const QRect frame = alert->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Also with the frame a window manager draws (assumed until one tells its own).
        const QSize framed = alert->size().grownBy(windowFrame(*alert));
        EXPECT_LE(framed.width(), area.width());
        EXPECT_LE(framed.height(), area.height());
        // An empty list would let the loop below pass without checking a single button.
        const QList<QPushButton*> buttons = alert->findChildren<QPushButton*>();
        EXPECT_FALSE(buttons.isEmpty());
        for (const QPushButton* button : buttons) {
            EXPECT_TRUE(showsWhole(button)) << button->text().toStdString();
            // showsWhole() stops at the alert's own window, so this second check is what catches a
            // button that lies off the screen.
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
                << button->text().toStdString();
        }
        const auto* icon = alert->findChild<QLabel*>("iconView");
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(drawsSomething(icon->pixmap().toImage()));
        const QScrollBar* scroller = alert->textArea()->verticalScrollBar();
        // A maximum of 0 means that all the text fits its area; above 0 there is more to scroll
        // to. Five short names must fit, fifty must not.
        EXPECT_EQ(scroller->maximum() > 0, c.scrolls) << scroller->maximum();
        for (const QLabel* text : alert->textArea()->findChildren<QLabel*>()) {
            EXPECT_LE(text->width(), area.width()) << "a long word is elided";
            // In a scrolling alert a label may reach past the visible part, so only the others
            // must show whole. The width limit holds for both.
            EXPECT_TRUE(showsWhole(text) || c.scrolls);
        }
        press(alert, "confirmButton");
        settle();
    }
    // Read after the loop, so it covers all the cases at once. Only warnings about null pixmaps
    // count; others do not fail the test.
    const QStringList nullPixmaps = QtWarnings::seen().filter(QStringLiteral("null pixmap"));
    EXPECT_TRUE(nullPixmaps.isEmpty()) << nullPixmaps.join('\n').toStdString();
}
