// What the rows of the mini window look like in the first paint after a change:
// every cell in its place and every icon known by then drawn with it.
#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewFixture.h"

namespace {

// The rows on screen as the table's first paint after it is made draws them:
// whether each row's cell stood at its row's place, and its icon.
class FirstRowsPaint : public QObject {
  public:
    explicit FirstRowsPaint(MiniMainViewController& controller) : controller_(controller) {
        qApp->installEventFilter(this);
    }
    ~FirstRowsPaint() override { qApp->removeEventFilter(this); }

    struct Row {
        int row = -1;
        bool placed = false;
        QImage icon;
    };
    std::optional<QList<Row>> rows;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!rows && event->type() == QEvent::Paint && watched == controller_.tableView()->viewport()) record();
        return false;
    }

  private:
    // The cells as they are, before anything that would lay the table out (its visualRect() does).
    void record() {
        VxTableView& table = *controller_.tableView();
        const QHeaderView& sections = *table.verticalHeader();
        rows.emplace();
        for (int row = 0; row < controller_.rowsModel()->rowCount(); ++row) {
            QWidget* cell = table.indexWidget(controller_.rowsModel()->index(row, 0));
            const auto* rowCell = qobject_cast<MiniMainViewCell*>(cell);
            const QRect place(0, sections.sectionViewportPosition(row), table.viewport()->width(),
                              sections.sectionSize(row));
            if (!table.viewport()->rect().intersects(place)) continue;
            rows->append({row, cell != nullptr && cell->geometry() == place,
                          rowCell != nullptr ? rowCell->iconView()->image() : QImage()});
        }
    }

    MiniMainViewController& controller_;
};

QImage filled(Qt::GlobalColor color) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

}  // namespace

// Application rows with their icons drawn ahead, plugin rows whose icons were read
// ahead and the web search: a keystroke shows them whole, whether the window grows
// or new cells come at its full height, and so does a switch to a tab of plugin
// rows, which shows its rows in the same turn.
TEST_F(MiniMainViewTest, TheFirstPaintAfterAChangeShowsTheRowsWholeWithTheirIcons) {
    QTemporaryDir folder;
    ASSERT_TRUE(filled(Qt::green).save(folder.filePath("icon.png")));
    QList<SurfaceData::MiniWinData> plugins;
    for (const auto& [identifier, category] : {std::pair{"app.tavo.notepad", "fav"}, {"app.tavo.news", "news"}}) {
        SurfaceData::MiniWinData item = pluginItem({identifier, QStringLiteral("Notepad"), QString(category)});
        auto plugin = std::make_shared<WPlugin>(*item.plugin);
        plugin->folder = folder.path();
        plugin->icon = QStringLiteral("icon.png");
        item.plugin = plugin;
        plugins.append(item);
    }
    items.accept(plugins);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowServices.read.pluginIcons->cached("app.tavo.news").has_value(); }));
    std::vector<MDSearchItem> found;
    for (int i = 1; i <= 12; ++i) {
        const QString identifier = QStringLiteral("org.example.Notes%1").arg(i);
        found.push_back(appResult(QStringLiteral("Notes %1").arg(i), identifier));
        appIcons.insert(identifier, filled(Qt::blue));
    }
    apps.accept(found);
    answersSearches = true;

    struct Change {
        const char* name;
        std::function<void()> before;  // whatever it paints is not the change's
        std::function<void()> change;
    };
    const Change changes[] = {
        {"keystroke that grows the window", [] {}, [this] { QTest::keyClick(controller->inputView(), Qt::Key_N); }},
        // Fewer rows, still the full height: plugin rows take the places of application rows.
        {"keystroke at the full height",
         [&] { apps.accept(std::vector<MDSearchItem>(found.begin(), found.begin() + 8)); },
         [this] { QTest::keyClick(controller->inputView(), Qt::Key_O); }},
        {"tab switch",
         [this] {
             enterTabState();
             EXPECT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
         },
         [this] { controller->selectTab(MiniTabIndex::news); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.before();
        FirstRowsPaint paint(*controller);
        c.change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.rows.has_value(); }));
        const QList<MiniMainViewCellModelPtr> shown = model().cellModels.value();
        ASSERT_FALSE(paint.rows->isEmpty());
        for (const FirstRowsPaint::Row& row : *paint.rows) {
            SCOPED_TRACE(shown[row.row]->identifier.toStdString());
            EXPECT_TRUE(row.placed);
            EXPECT_FALSE(row.icon.isNull());
        }
    }
}
