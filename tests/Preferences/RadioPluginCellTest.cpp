/*
 * Sends real mouse clicks to a plugin row with a radio button and to the none row, and checks
 * which callback answers. A click away from the button asks for the row's selection; one in the
 * button's column reports the row's identifier and new state through radioStateChanged. What the
 * button shows can also be set from outside, through the view model's radioSelected.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Preferences/VxPluginCell.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"

namespace {

Appearance light() { return Appearance::light; }

struct RadioChoice {
    QString identifier;
    bool on;
};

}  // namespace

TEST(RadioPluginCell, ShowsTheChoiceAndReportsAClickRightOfTheButton) {
    auto model = VxPluginCellModel::make<VxRadioPluginCellModel>(PluginRow("a").enabled().row(), {}, {});
    model->radioSelected.accept(false);
    RadioPluginCell cell(light);
    cell.resize(300, pluginRowHeight);
    cell.setViewModel(model);
    cell.show();
    QList<RadioChoice> choices;
    cell.radioStateChanged = [&](const QString& identifier, bool on) {
        choices.append({identifier, on});
        return true;
    };
    bool selected = false;
    cell.selectRequested = [&] { selected = true; };

    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(choices.isEmpty());

    LogCapture log;
    // This hits the cell's last pixel row, so the button's column has to react down to the row's
    // edge.
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(cell.radioButton()->x() + 2, pluginRowHeight - 1));
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].identifier, "a");
    EXPECT_TRUE(choices[0].on);
    EXPECT_TRUE(log.contains("Radio button changed: true"));

    // The model was given false before the click too; accepting the same value again still has to
    // turn the button off.
    model->radioSelected.accept(false);
    EXPECT_FALSE(cell.radioButton()->isChecked());
}

TEST(RadioPluginCell, DisabledPluginHasADisabledButtonAndTheNoneRowNamesThePlaceholder) {
    RadioPluginCell cell(light);
    cell.setViewModel(VxPluginCellModel::make<VxRadioPluginCellModel>(PluginRow("off").row(), {}, {}));
    EXPECT_FALSE(cell.radioButton()->isEnabled());
    // A null model is allowed and empties the row.
    cell.setViewModel(nullptr);
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());

    RadioNoneCell none(light);
    none.resize(300, pluginRowHeight);
    none.show();
    QString chosen;
    none.radioStateChanged = [&](const QString& identifier, bool) {
        chosen = identifier;
        return true;
    };
    QTest::mouseClick(&none, Qt::LeftButton, {}, QPoint(none.radioButton()->x() + 2, 2));
    EXPECT_EQ(chosen, "app.tavo.preverved.none");
}
