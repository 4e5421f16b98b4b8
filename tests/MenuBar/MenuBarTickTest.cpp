// A plugin's title ticking on a real panel item over D-Bus: a tick costs what
// it changes. Sending the same title again sends no signal and draws nothing;
// a new title signals only the properties it changed, and the picture is drawn
// once per change, before its signal goes out, however often the panel reads it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DataModel/Surface.h"
#include "MenuBar/MenuBarController.h"
#include "MenuBar/MenuBarItem.h"
#include "Platform/StatusNotifierItem.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/NotificationCenter.h"
#include "Util/PreferKey.h"
#include "support/DrainMain.h"
#include "support/PluginRow.h"
#include "support/PngBytes.h"
#include "support/PrivateBus.h"
#include "support/TempDatabase.h"
#include "support/TestStatusNotifierWatcher.h"

using SurfaceData::MenuBarData;
using SurfaceData::MenuBarText;

namespace {

constexpr int kWaitMs = 5000;

// The desktop's panel item, counting the pictures it is given and the sizes it draws.
class CountingItem : public StatusNotifierItem {
  public:
    using StatusNotifierItem::StatusNotifierItem;
    void setPicture(StatusItemPicture picture) override {
        ++pictures;
        picture.draw = [this, draw = std::move(picture.draw)](int side) {
            ++draws;
            return draw(side);
        };
        StatusNotifierItem::setPicture(std::move(picture));
    }
    int pictures = 0;
    int draws = 0;
};

class MenuBarTickTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        qputenv("XDG_CURRENT_DESKTOP", GetParam());
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(watcher.start());
        ASSERT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, true));
        ASSERT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showTavoIconMenuBar, false));
        menuBar.setup().subscribe([](const bool&) {});
        const WPlugin row = PluginRow("ticking")
                                .name("Ticking")
                                .folder(folder.path())
                                .enabled()
                                .displayOn(Surface::menubar)
                                .selectedOn(qint64(Surface::menubar))
                                .store();
        PluginService::shared().plugins.accept({row});
        drainMain();
        ASSERT_NE(item(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.items().size() == 1; }, kWaitMs));
        changes = std::make_unique<QSignalSpy>(&watcher, &TestStatusNotifierWatcher::itemChanged);
    }
    void TearDown() override {
        PluginService::shared().plugins.accept({});
        drainMain();
        EXPECT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::showMenuBar, PreferKey::showTavoIconMenuBar}));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    CountingItem* item() const {
        MenuBarItem* shown = controller.item("ticking");
        return shown != nullptr ? static_cast<CountingItem*>(shown->vxGetStatusItem()) : nullptr;
    }
    QString service() const { return watcher.items().value(0); }

    // Every drawn picture's NewIcon goes out once its file is written: waits for them
    // all to reach the panel, so that none arrives later among the next change's signals.
    void awaitPictureNames() {
        StatusNotifierItem::waitForPictureFiles();
        drainMain();
        watcher.itemProperty(service(), "Id");
        drainMain();
    }

    // The plugin's script sends a title (and an icon); returns once every signal it caused has
    // reached the panel (a property read is answered after the signals sent before it).
    void tick(const QString& title, const std::optional<QString>& icon = std::nullopt) {
        MenuBarData data;
        data.title = MenuBarText{title};
        data.icon = icon;
        data.jsID = "clock";
        menuBar.update(data, "ticking").subscribe([](const rx::Unit&) {});
        drainMain();
        watcher.itemProperty(service(), "Id");
        drainMain();
    }
    QStringList signalsSent() {
        QStringList names;
        for (const QList<QVariant>& change : *changes) names << change.at(1).toString();
        changes->clear();
        names.sort();
        return names;
    }

    QTemporaryDir folder;  // the plugin's
    PrivateBus bus;
    TestStatusNotifierWatcher watcher{bus.address()};
    TempDatabase database;
    MenuBarService menuBar{{PluginService::shared(), PopoverService::shared(), [] {},
                            NotificationCenter::defaultCenter(), UserDefaults::standard()}};
    MenuBarController controller{menuBar, MenuServices::live(), [this](const QString& identifier) {
                                     return std::make_unique<CountingItem>(identifier, bus.address());
                                 }};
    std::unique_ptr<QSignalSpy> changes;
};

TEST_P(MenuBarTickTest, AnUnchangedTitleSendsNoSignalAndDrawsNothing) {
    const bool labelsShown = QByteArray(GetParam()) == "GNOME";
    tick("12:00");
    watcher.iconPixmap(service());
    awaitPictureNames();
    const int pictures = item()->pictures;
    const int draws = item()->draws;
    signalsSent();

    tick("12:00");
    EXPECT_EQ(signalsSent(), QStringList());
    EXPECT_EQ(item()->pictures, pictures);
    EXPECT_EQ(item()->draws, draws);
    EXPECT_EQ(watcher.iconPixmap(service()).size(), int(MenuBarItem::kPictureSizes.size()));
    EXPECT_EQ(item()->draws, draws) << "read again, the picture is not drawn again";

    tick("12:01");
    // The picture is also offered as a file: its signal waits until the file is written.
    const auto iconSignalled = [&] {
        return std::any_of(changes->begin(), changes->end(),
                           [](const QList<QVariant>& change) { return change.at(1).toString() == "NewIcon"; });
    };
    if (!labelsShown) {
        EXPECT_TRUE(QTest::qWaitFor(iconSignalled, kWaitMs));
    }
    const QStringList changed = labelsShown ? QStringList{"NewToolTip", "XAyatanaNewLabel"}
                                            : QStringList{"NewIcon", "NewToolTip", "XAyatanaNewLabel"};
    EXPECT_EQ(signalsSent(), changed)
        << "the name did not change; the picture shows the title only where no label does";
    const int drawn = draws + (labelsShown ? 0 : int(MenuBarItem::kPictureSizes.size()));
    EXPECT_EQ(item()->draws, drawn) << "drawn once per change, at each offered size";
    watcher.iconPixmap(service());
    watcher.iconPixmap(service());
    EXPECT_EQ(item()->draws, drawn) << "reading the picture draws nothing";
    EXPECT_EQ(watcher.itemProperty(service(), "XAyatanaLabel"), "12:01");
}

// A new icon is drawn once, all sizes from one read, and the panel is told of it in one signal.
TEST_P(MenuBarTickTest, ANewIconIsOnePictureAndOneSignal) {
    tick("12:00");
    awaitPictureNames();
    signalsSent();
    for (const char* name : {"a.png", "b.png"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pngBytes(16, 16)) > 0);
    }
    for (const char* name : {"a.png", "b.png"}) {
        SCOPED_TRACE(name);
        const int pictures = item()->pictures;
        const int draws = item()->draws;
        tick("12:00", name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item()->pictures > pictures; }, kWaitMs));
        awaitPictureNames();
        EXPECT_EQ(signalsSent(), QStringList{"NewIcon"});
        EXPECT_EQ(item()->pictures, pictures + 1);
        EXPECT_EQ(item()->draws, draws + int(MenuBarItem::kPictureSizes.size())) << "each size drawn once";
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, MenuBarTickTest, ::testing::Values("XFCE", "GNOME"));

}  // namespace
