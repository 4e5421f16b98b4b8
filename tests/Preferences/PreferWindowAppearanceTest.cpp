// The appearance switched while the preferences window shows a pane: every part of the
// open pane follows, the plugin list with its "None" row too, and back again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "Preferences/PreferPanes.h"
#include "Preferences/PreferWindowController.h"
#include "Preferences/VxDockViewController.h"
#include "Service/AppAppearance.h"
#include "UI/AppearancePalette.h"
#include "UI/VxTableView.h"

namespace {

// The mean lightness (0...255) of what the widget shows.
int meanLightness(QWidget* widget) {
    const QImage shot = widget->grab().toImage();
    qint64 sum = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) sum += QColor(shot.pixel(x, y)).lightness();
    }
    return int(sum / std::max(1, shot.width() * shot.height()));
}

// How far the lightest and the darkest pixel of what the widget shows of `child` lie apart.
int lightnessSpread(QWidget* widget, QWidget* child) {
    const QImage shot = widget->grab(QRect(child->mapTo(widget, QPoint()), child->size())).toImage();
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int lightness = QColor(shot.pixel(x, y)).lightness();
            lightest = std::max(lightest, lightness);
            darkest = std::min(darkest, lightness);
        }
    }
    return lightest - darkest;
}

}  // namespace

TEST(PreferWindowAppearance, AnOpenPaneFollowsTheSwitchToDarkAndBack) {
    AppAppearance::shared().isDarkMode.accept(false);
    AppearancePalette applicationPalette;  // as the running application has it
    auto preferences = PreferWindowController::make({allPreferTabs().begin(), allPreferTabs().end()},
                                                    PreferPaneMaker::live(), currentAppearance);
    preferences->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences->window()));
    preferences->changeTab(PreferTab::dock, false);
    auto* dock = qobject_cast<VxDockViewController*>(preferences->pane());
    ASSERT_NE(dock, nullptr);
    QWidget* list = dock->tableView()->viewport();
    QLabel* none = nullptr;
    for (QLabel* label : dock->cellAt(0)->findChildren<QLabel*>()) {
        if (label->text() == qtTrId("Pref-None")) none = label;
    }
    ASSERT_NE(none, nullptr);

    for (const bool dark : {true, false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        // The switch reaches the widgets through the main thread's queue.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (meanLightness(list) < 128) == dark; }, 2000))
            << (dark ? "dark" : "light") << ": the list's mean lightness is " << meanLightness(list);
        EXPECT_EQ(meanLightness(preferences->window()) < 128, dark);
        EXPECT_GT(lightnessSpread(list, none), 100) << "\"None\" stands out from its row";
    }
    AppAppearance::shared().isDarkMode.accept(false);
}
