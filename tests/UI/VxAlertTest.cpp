#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <thread>

#include "UI/VxAlert.h"

namespace {

VxAlert* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<VxAlert*>(widget); alert != nullptr && alert->isVisible()) return alert;
    }
    return nullptr;
}

VxAlert* waitForAlert() {
    VxAlert* alert = nullptr;
    return QTest::qWaitFor([&alert] { return (alert = shownAlert()) != nullptr; }) ? alert : nullptr;
}

void press(VxAlert* alert, const char* buttonName) {
    auto* button = alert->findChild<QPushButton*>(QString::fromLatin1(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Counts the answers an alert gives.
struct Answers {
    int confirmed = 0;
    int cancelled = 0;

    AlertRequest request(std::optional<QString> cancelTitle) {
        return {"Install plugin?",       "From example.org",     "Install", std::move(cancelTitle), QImage(),
                [this] { ++confirmed; }, [this] { ++cancelled; }};
    }
};

// Lets the dialog that was answered be deleted before the next test looks for alerts.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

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
    EXPECT_EQ(windowAnswers.confirmed + windowAnswers.cancelled, 0);
    settle();

    QWidget window;
    window.show();
    Answers sheetAnswers;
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
    AlertRequest request{"Title", "", "OK", std::nullopt, square, {}, {}};

    showAlertWindow(request);
    VxAlert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->shownIcon().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(alert->shownIcon().pixelColor(16, 16), QColor(Qt::red));
    press(alert, "confirmButton");
    settle();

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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&onTop));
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
