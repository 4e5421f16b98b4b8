/*
 * Drives the popover's view model directly and reads its observable values back. Updates with rows
 * or tabs set the cell models, the info text and the window height; choosing a tab swaps the rows;
 * a reload moves the state from loading to finished or failed. The plugin reload is a replaceable
 * function, so the tests decide when and how it ends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Popover/VxPopUpViewModel.h"
#include "Util/Localization.h"
#include "Util/Rx/Subject.h"
#include "support/LogCapture.h"

namespace {

QList<SurfaceData::PopOverItem> rows(int count) {
    QList<SurfaceData::PopOverItem> items;
    for (int i = 0; i < count; ++i) items.append({.uniqueID = QString::number(i), .title = QString::number(i)});
    return items;
}

TEST(VxPopUpViewModel, HeightFollowsTheRowCount) {
    struct Case {
        int rows;
        bool tabs;
        double height;
    };
    // The figures follow 30 + 44 per row: 3 rows give 162 and 8 give 382. From the ninth row on
    // the height stays at 382 + 20 = 402. Tabs add 36, so 2 rows with tabs give 118 + 36 = 154.
    const Case cases[] = {
        {0, false, 74},  // as high as one row
        {1, false, 74},    {3, false, 162}, {8, false, 382},
        {9, false, 402},  // eight rows, an allowance, and the table scrolls
        {100, false, 402}, {2, true, 154},  {9, true, 438},
    };
    for (const Case& c : cases) {
        VxPopUpViewModel model;
        model.setHeight(c.rows, c.tabs);
        EXPECT_EQ(model.windowHeight.value(), c.height) << c.rows << " rows, tabs " << c.tabs;
    }
    VxPopUpViewModel list;
    list.update(rows(3), std::nullopt, "p");
    EXPECT_EQ(list.windowHeight.value(), 162);
}

TEST(VxPopUpViewModel, UpdatesSetRowsTabsAndTheLastUpdatedText) {
    VxPopUpViewModel model;
    model.update(rows(2), QDateTime::currentDateTime(), "plugin.a");
    EXPECT_EQ(model.pluginIdentifier, "plugin.a");
    ASSERT_EQ(model.cellModels.value().size(), 2);
    EXPECT_EQ(model.cellModels.value()[1].pluginIdentifier, "plugin.a");
    EXPECT_EQ(model.infoLabelText.value(), qtTrId("Popover-LastUpdated").arg(qtTrId("Date-JustNow")));
    // qtTrId returns the identifier itself when no translation is loaded, and the comparison above
    // would then still hold. The literal text proves that the translations are there.
    EXPECT_TRUE(model.infoLabelText.value().startsWith("Last updated"));

    // Tabs leave the height and the rows to the page and the tab strip.
    model.update(QList<SurfaceData::PopOverTab>{{"A", rows(1)}, {"B", rows(5)}}, std::nullopt, "plugin.a");
    EXPECT_EQ(model.infoLabelText.value(), "");
    EXPECT_EQ(model.tabs.value().size(), 2);
    EXPECT_EQ(model.cellModels.value().size(), 2);
    // Still the height of the two rows set first, 30 + 2 * 44.
    EXPECT_EQ(model.windowHeight.value(), 118);

    model.selectTab(1);
    EXPECT_EQ(model.cellModels.value().size(), 5);
    LogCapture log;
    model.selectTab(2);
    // An index past the last tab keeps the rows of the tab chosen before and logs one error.
    EXPECT_EQ(model.cellModels.value().size(), 5);
    EXPECT_EQ(log.errors(), QStringList{"Index over bounds. index: 2 tabs.value.count count: 2"});
}

TEST(VxPopUpViewModel, RefreshGoesThroughLoadingToItsOutcome) {
    VxPopUpViewModel model;
    model.pluginIdentifier = "plugin.a";
    QStringList asked;
    // Stays open until the test completes it, which makes the loading state visible in between. It
    // completes without sending a value, so completion alone is what finishes a reload.
    rx::Subject<rx::Unit> pending;
    model.reloadPlugin = [&](const QString& identifier) {
        asked.append(identifier);
        return pending.asObservable();
    };
    model.reload();
    EXPECT_EQ(model.state.value(), PopUpState::loading);
    pending.onCompleted();
    EXPECT_EQ(model.state.value(), PopUpState::finished);
    EXPECT_EQ(asked, QStringList{"plugin.a"});

    // This reload fails as soon as it is subscribed to, so the state is already failed when
    // reload() returns, and the error's text is logged once.
    model.reloadPlugin = [](const QString&) { return rx::Observable<rx::Unit>::error(VxError::app("gone")); };
    LogCapture log;
    model.reload();
    EXPECT_EQ(model.state.value(), PopUpState::failed);
    EXPECT_EQ(log.errors(), QStringList{"Error: gone"});
}

}  // namespace
