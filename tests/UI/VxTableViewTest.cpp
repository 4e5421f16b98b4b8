/*
 * Checks how a table passes mouse and key input to its callbacks, and how a row's identifier and
 * index travel through mime data. The fixture shows a real table and records the rows reported on
 * mouse down and mouse up. A test then clicks and compares both lists with the table's own state,
 * such as the current row or an open editor. The key callback's return value decides whether the
 * table handles the key as well.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "UI/VxPasteboardWriter.h"
#include "UI/VxTableView.h"

namespace {

// A shown table of three rows; clicks go through the window, as real pointer input does,
// so that double clicks are recognised by the application.
class VxTableViewTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* title : {"a", "b", "c"}) model.appendRow(new QStandardItem(QString::fromLatin1(title)));
        table.setModel(&model);
        table.resize(200, 300);
        table.show();
        // Clicks are sent to the window handle, so the window has to be on screen before a test
        // starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        table.rowGotMouseDownBlock = [this](qint64 row) { downs.push_back(row); };
        table.rowGotMouseUpBlock = [this](qint64 row) { ups.push_back(row); };
    }

    QPoint inWindow(int row) const {
        // A negative row stands for the empty space: the table is 300 high and its three rows end
        // well above y = 280.
        const QPoint inViewport = row >= 0 ? table.visualRect(model.index(row, 0)).center() : QPoint(20, 280);
        // The table is its own window, so a position in the table is also one in the window.
        return table.viewport()->mapTo(&table, inViewport);
    }
    void click(int row) { QTest::mouseClick(table.windowHandle(), Qt::LeftButton, {}, inWindow(row)); }
    void doubleClick(int row) { QTest::mouseDClick(table.windowHandle(), Qt::LeftButton, {}, inWindow(row)); }

    // Declared before the table so that it is destroyed after it; the table holds a pointer to the
    // model.
    QStandardItemModel model;
    VxTableView table;
    std::vector<qint64> downs;
    std::vector<qint64> ups;
};

}  // namespace

TEST_F(VxTableViewTest, RowClicksReachTheCallbacksAndTheTable) {
    click(1);
    EXPECT_EQ(downs, (std::vector<qint64>{1}));
    EXPECT_EQ(ups, (std::vector<qint64>{1}));
    EXPECT_EQ(table.currentIndex().row(), 1);

    click(-1);  // below the last row: the table still sees it, no row callback
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(ups.size(), 1u);
}

TEST_F(VxTableViewTest, SecondClickOfADoubleClickIsDropped) {
    // With this trigger a double click that got through would open an editor, so the missing
    // QLineEdit below proves something.
    table.setEditTriggers(QAbstractItemView::DoubleClicked);
    int activations = 0;
    QObject::connect(&table, &QAbstractItemView::doubleClicked, [&activations] { ++activations; });

    doubleClick(2);
    // A double click is two presses and two releases; only the first pair may be reported.
    EXPECT_EQ(downs, (std::vector<qint64>{2}));
    EXPECT_EQ(ups, (std::vector<qint64>{2}));
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(table.viewport()->findChildren<QLineEdit*>().isEmpty()) << "no editor was opened";

    click(0);  // the next single click goes through again
    EXPECT_EQ(downs, (std::vector<qint64>{2, 0}));
    EXPECT_EQ(ups, (std::vector<qint64>{2, 0}));
}

TEST_F(VxTableViewTest, KeyCallbackDecidesWhetherTheTableSeesTheKey) {
    table.setCurrentIndex(model.index(0, 0));
    bool handled = true;
    std::vector<int> pressed;
    std::vector<int> released;
    // handled is captured by reference, so changing it later changes the callback's answer without
    // installing a new one.
    table.keyDownBlock = [&](QKeyEvent* event) {
        pressed.push_back(event->key());
        return handled;
    };
    table.keyUpBlock = [&](QKeyEvent* event) {
        released.push_back(event->key());
        return false;
    };

    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentIndex().row(), 0) << "a handled key stops at the callback";
    handled = false;
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentIndex().row(), 1) << "an unhandled key still moves the selection";
    EXPECT_EQ(pressed, (std::vector<int>{Qt::Key_Down, Qt::Key_Down}));
    // Both releases are reported: handling the press does not hold back the key up.
    EXPECT_EQ(released, (std::vector<int>{Qt::Key_Down, Qt::Key_Down}));
}

TEST(VxPasteboardWriter, WritesIdentifierAndRowIndexAndReadsTheIndexBack) {
    const VxPasteboardWriter writer("plugin.one", 7);
    EXPECT_EQ(VxPasteboardWriter::writableTypes(), (QStringList{"text/plain", kTableViewIndexType}));
    EXPECT_FALSE(writer.data("image/png"));

    const auto mime = writer.mimeData();
    EXPECT_EQ(mime->text(), "plugin.one");
    EXPECT_EQ(propertyListInteger(*mime, kTableViewIndexType), 7);

    QMimeData foreign;
    // A missing type gives no value, and so does data of the right type that does not hold an
    // integer, as tried next.
    EXPECT_FALSE(propertyListInteger(foreign, kTableViewIndexType));
    foreign.setData(kTableViewIndexType, "plugin.one");
    EXPECT_FALSE(propertyListInteger(foreign, kTableViewIndexType));
}
