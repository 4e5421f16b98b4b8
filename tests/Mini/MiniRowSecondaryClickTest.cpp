// A secondary click on a row opens its menu or nothing; it never runs the row.
#include <QApplication>
#include <QTimer>

#include "Mini/FakeMiniSources.h"
#include "Mini/MiniMainViewFixture.h"
#include "Util/Calculator/Decimal.h"

namespace {

WPasteboard copiedText(const QString& text) {
    WPasteboard entry;
    entry.timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    entry.string = text;
    return entry;
}

}  // namespace

TEST_F(MiniMainViewTest, SecondaryClickOnAnyRowKindRunsNothing) {
    RecordedRowActions recorded;
    QList<MiniMainViewCellModelPtr> rows{
        MiniMainViewCellModel::pasteboardRow({copiedText(QStringLiteral("secret draft"))}, 0, rowServices.services()),
        MiniMainViewCellModel::openURLRow(QUrl(QStringLiteral("https://example.org")), QStringLiteral("example.org"), 1,
                                          rowServices.services()),
        MiniMainViewCellModel::calculatorRow(*parseDecimalPrefix(u"42"), 2, rowServices.services()),
        MiniMainViewCellModel::webSearchRow(SearchEngine::google, QStringLiteral("weather"), 3, rowServices.services()),
        pluginRow(QStringLiteral("app.plugin.a"), QStringLiteral("1"), 4),
    };
    for (const auto& row : rows) row->actions = recorded.actions();
    showRows(rows);
    VxTableView* table = controller->tableView();
    const auto clickRow = [&](int row, Qt::MouseButton button) {
        const QPoint inViewport = table->visualRect(controller->rowsModel()->index(row, 0)).center();
        QTest::mouseClick(table->window()->windowHandle(), button, {},
                          table->viewport()->mapTo(table->window(), inViewport));
        QTest::qWait(0);  // a clicked row acts a turn later
    };

    // Rows with a menu open it and wait in it; it is closed from inside its loop, whenever it comes.
    QTimer menuCloser;
    QObject::connect(&menuCloser, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    menuCloser.start(10);
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        clickRow(row, Qt::RightButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }
    menuCloser.stop();
    EXPECT_TRUE(recorded.pasted.isEmpty());
    EXPECT_TRUE(recorded.copied.isEmpty());
    EXPECT_TRUE(recorded.opened.isEmpty());
    EXPECT_TRUE(recorded.webSearches.isEmpty());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(hides, 0);

    // The primary click still pastes: the test's clicks do reach the rows.
    clickRow(0, Qt::LeftButton);
    ASSERT_EQ(recorded.pasted.size(), 1);
    EXPECT_EQ(recorded.pasted[0][0].string, QStringLiteral("secret draft"));
}
