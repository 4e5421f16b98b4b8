#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTest>

#include "App/AppShell.h"
#include "UI/VxAlert.h"

namespace {

template <typename Widget>
Widget* shownWindow(const char* objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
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
        static_cast<QDialog*>(panel)->done(c.result);
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].confirmed, c.confirmed);
        if (c.confirmed) {
            EXPECT_TRUE(answers[0].path.endsWith("/weather.tavoplugin")) << answers[0].path.toStdString();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(AppShellPanels, AlertShowsTheRequest) {
    AppShell shell;
    int confirmed = 0;
    shell.showAlert({.title = "Delete \"Weather\" 1.0?", .confirmTitle = "Delete", .onConfirmed = [&] { ++confirmed; }});
    VxAlert* alert = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (alert = shownWindow<VxAlert>("VxAlert")) != nullptr; }));
    bool titled = false;
    for (const QLabel* label : alert->findChildren<QLabel*>()) titled = titled || label->text() == "Delete \"Weather\" 1.0?";
    EXPECT_TRUE(titled);
    alert->done(VxAlert::confirmed);
    EXPECT_EQ(confirmed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
