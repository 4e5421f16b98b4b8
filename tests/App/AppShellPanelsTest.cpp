/*
 * Opens the save panel and the alert of AppShell and ends them from code, as a user would by
 * choosing a button. Both are non-blocking: the call returns and the answer comes through a
 * callback, so the tests look for the window among the application's top-level widgets and finish
 * it with done(). Deferred deletions are then flushed by hand, so that a finished window does not
 * linger into the next step. The last test saves pictures of the alert in two palettes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include "App/AppShell.h"
#include "UI/VxAlert.h"

namespace {

template <typename Widget>
Widget* shownWindow(const char* objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Type, visibility and object name must all match. The visibility check passes over a
        // dialog that is finished but not yet deleted. The caller gets null when nothing matches.
        auto* found = qobject_cast<Widget*>(widget);
        if (found != nullptr && found->isVisible() && found->objectName() == QLatin1String(objectName)) return found;
    }
    return nullptr;
}

TEST(AppShellPanels, SavePanelOffersTheNameAndAnswersOnce) {
    AppShell shell;
    struct Case {
        int result;
        bool confirmed;
    };
    for (const Case c : {Case{QDialog::Accepted, true}, Case{QDialog::Rejected, false}}) {
        QList<SaveChoice> answers;
        shell.chooseSaveLocation(QStringLiteral("weather.tavoplugin"), QStringLiteral("tavoplugin"),
                                 [&answers](const SaveChoice& choice) { answers.append(choice); });
        auto* panel = shownWindow<QFileDialog>("SavePanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->defaultSuffix(), "tavoplugin");
        EXPECT_EQ(panel->nameFilters(), QStringList({"*.tavoplugin"}));
        // QFileDialog makes done() protected while QDialog has it public, hence the cast. The call
        // is virtual, so the file dialog's own version still runs and works out the chosen file.
        static_cast<QDialog*>(panel)->done(c.result);
        // Exactly one answer is required for a cancelled panel too, so a caller is not left
        // waiting.
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].confirmed, c.confirmed);
        if (c.confirmed) {
            // Only the end of the path is compared, because the folder the panel starts in depends
            // on the machine.
            EXPECT_TRUE(answers[0].path.endsWith("/weather.tavoplugin")) << answers[0].path.toStdString();
        }
        // Deferred deletions normally wait for an event loop, and none is running here, so they
        // are asked for by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(AppShellPanels, AlertShowsTheRequest) {
    AppShell shell;
    int confirmed = 0;
    shell.showAlert(
        {.title = "Delete \"Weather\" 1.0?", .confirmTitle = "Delete", .onConfirmed = [&] { ++confirmed; }});
    VxAlert* alert = nullptr;
    // The alert may appear after showAlert() has returned, so it is polled for; the condition
    // stores the pointer as it tests it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (alert = shownWindow<VxAlert>("VxAlert")) != nullptr; }));
    bool titled = false;
    // The title is searched for in all labels at any depth, so the check does not depend on the
    // alert's layout.
    for (const QLabel* label : alert->findChildren<QLabel*>())
        titled = titled || label->text() == "Delete \"Weather\" 1.0?";
    EXPECT_TRUE(titled);
    alert->done(VxAlert::confirmed);
    EXPECT_EQ(confirmed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Renders the removal question in light and dark for the documentation. Runs only
// when TAVO_SCREENSHOT_DIR names the folder to write to, e.g.
//   TAVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     build/tests/tavo_ui_tests --gtest_filter='AppShellPanels.RemovalAlertScreenshots'
// (one command line). Dark stands for a desktop whose theme gives a dark palette.
TEST(AppShellPanels, RemovalAlertScreenshots) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    AppShell shell;
    for (const bool isDark : {false, true}) {
        // The palette is set before the alert is created, so the alert is built with the colours
        // of its round.
        QApplication::setPalette(isDark ? dark : light);
        shell.showAlert({.title = qtTrId("Plugin-Uninstall-Title").arg("Weather", "1.2.0"),
                         .content = qtTrId("Plugin-Uninstall-Content"),
                         .confirmTitle = qtTrId("Plugin-Uninstall-Confirm"),
                         .cancelTitle = qtTrId("Alert-Cancel")});
        VxAlert* alert = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (alert = shownWindow<VxAlert>("VxAlert")) != nullptr; }));
        QTest::qWait(200);
        const QString path = folder + (isDark ? "/remove-alert-dark.png" : "/remove-alert-light.png");
        EXPECT_TRUE(alert->grab().save(path)) << path.toStdString();
        // The alert is finished before the next round; otherwise shownWindow() could return the
        // light one for the dark picture.
        alert->done(VxAlert::cancelled);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The palette belongs to the whole application, so later tests get the original back.
    QApplication::setPalette(light);
}
