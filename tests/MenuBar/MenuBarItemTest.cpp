// What a plugin's item gives the panel: square pictures, a label and a tooltip;
// its text becomes the picture where no panel label can be counted on.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "DataModel/WPlugin.h"
#include "MenuBar/MenuBarIconLoader.h"
#include "MenuBar/MenuBarItem.h"
#include "Platform/PanelLabels.h"
#include "Plugin/PluginSandbox.h"
#include "Util/NotificationCenter.h"
#include "Util/PictureDecodePool.h"
#include "support/FakeStatusItem.h"
#include "support/InstalledPluginFile.h"
#include "support/PngBytes.h"

using SurfaceData::MenuBarData;
using SurfaceData::MenuBarText;

namespace {

// The title is set even when it is empty, while an empty detail is left unset. No icon is given,
// so textOnly("") leaves the item with nothing of its own to draw.
MenuBarData textOnly(const QString& title, const QString& detail = {}) {
    WPlugin row;
    row.identifier = "text.only";
    row.name = "Text Only";
    MenuBarData data;
    data.plugin = std::make_shared<const WPlugin>(row);
    data.title = MenuBarText{title};
    if (!detail.isEmpty()) data.detail = MenuBarText{detail};
    return data;
}

// The rows of the picture that hold something drawn.
int inkedRows(const QImage& picture) {
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 128) {
                ++rows;
                // One inked pixel is enough; leaving the row here keeps it from being counted
                // twice.
                break;
            }
        }
    }
    return rows;
}

// An item wired to a fake panel host. Members are built in declaration order, and that order
// matters: the loader needs the notification center, and the item needs the loader. Destruction
// runs the other way, so the item goes before what it was given.
struct ItemOnPanel {
    explicit ItemOnPanel(bool panelShowsLabels)
        : item(
              "text.only", icons, [] { return Appearance::light; },
              [](const QString&) { return std::make_unique<FakeStatusItem>(); }, nullptr, panelShowsLabels) {}
    // The cast holds because the factory passed to the item creates nothing but FakeStatusItem.
    FakeStatusItem& host() const { return *static_cast<FakeStatusItem*>(item.vxGetStatusItem()); }
    // Finds the offered picture by its width and converts it to one format, so that pixel reads
    // and comparisons between pictures do not depend on how each was made. The result is null when
    // no picture has that width.
    QImage picture(int side) const {
        for (const QImage& image : host().images()) {
            if (image.width() == side) return image.convertToFormat(QImage::Format_ARGB32);
        }
        return {};
    }

    NotificationCenter notifications;
    MenuBarIconLoader icons{notifications, installedPluginFile, PictureDecodePool::shared()};
    MenuBarItem item;
};

}  // namespace

TEST(MenuBarItem, OffersSquarePicturesAtEverySize) {
    ItemOnPanel panel(false);
    ASSERT_FALSE(panel.host().pictures.isEmpty()) << "the application's own item";
    // The same item is checked before and after it gets data, so both the application's own
    // pictures and those drawn from text must come in each size, in the order of kPictureSizes.
    for (const bool withData : {false, true}) {
        if (withData) panel.item.setMenuBarData(textOnly("42%"));
        const QList<QImage> sizes = panel.host().images();
        ASSERT_EQ(sizes.size(), int(MenuBarItem::kPictureSizes.size()));
        for (int index = 0; index < sizes.size(); ++index) {
            const int side = MenuBarItem::kPictureSizes[size_t(index)];
            EXPECT_EQ(sizes[index].size(), QSize(side, side)) << withData;
        }
    }
}

TEST(MenuBarItem, TextBecomesThePictureWhereThePanelShowsNoLabel) {
    ItemOnPanel panel(false);
    panel.item.setMenuBarData(textOnly("CPU 12%"));
    const QImage text = panel.picture(22);
    ASSERT_FALSE(text.isNull());
    // Readable: the letters stand at least seven of the 22 pixels high, not squeezed to a line.
    EXPECT_GE(inkedRows(text), 7);

    // The earlier picture is held in its own QImage, so it can still be compared after the item
    // has replaced what it offers.
    panel.item.setMenuBarData(textOnly(""));
    EXPECT_NE(panel.picture(22), text) << "without text the picture is the icon";
}

TEST(MenuBarItem, TitleGoesToTheLabelAndTheTooltipNamesThePluginAboveBothTexts) {
    // The label is handed over whether or not the panel is said to show it; the flag changes only
    // the picture. The line feed within the title is removed, giving "CPU12%", and the one in the
    // tooltip description separates title from detail.
    for (const bool panelShowsLabels : {false, true}) {
        ItemOnPanel panel(panelShowsLabels);
        panel.item.setMenuBarData(textOnly("CPU\n12%", "4 cores"));
        EXPECT_EQ(panel.host().label, "CPU12%");
        EXPECT_EQ(panel.host().title, "Text Only");
        EXPECT_EQ(panel.host().toolTip, "Text Only") << "named, so that alike figures are told apart";
        EXPECT_EQ(panel.host().toolTipDescription, "CPU12%\n4 cores");
    }
    // Both items get identical data, so a difference between their pictures can come only from the
    // label flag.
    ItemOnPanel labelled(true);
    labelled.item.setMenuBarData(textOnly("CPU 12%"));
    ItemOnPanel unlabelled(false);
    unlabelled.item.setMenuBarData(textOnly("CPU 12%"));
    EXPECT_NE(labelled.picture(22), unlabelled.picture(22))
        << "where the label shows the text, the picture is the icon";

    ItemOnPanel app(true);
    EXPECT_EQ(app.host().toolTip, app.host().title) << "no text: the name";
}

// The desktop name may be a colon-separated list, as in "ubuntu:GNOME", where one known entry is
// enough. An empty name counts as a panel without labels.
TEST(PanelLabels, OnlyPanelsKnownToShowLabels) {
    const std::pair<QString, bool> cases[] = {
        {"GNOME", true}, {"ubuntu:GNOME", true}, {"Unity", true}, {"XFCE", false}, {"KDE", false},
        {"", false},     {"X-Cinnamon", false},
    };
    for (const auto& [desktop, shows] : cases) EXPECT_EQ(panelShowsItemLabels(desktop), shows) << desktop.toStdString();
}

// A plugin whose item shows an icon alone from its folder, on a panel that shows labels
// (the picture is the icon), counting the icon paths resolved: each is one file read.
struct IconOnPanel {
    // The icons a.png and b.png, written before the item asks for one.
    static bool writeIcons(const QTemporaryDir& folder) {
        // The widths differ, 16 against 8, so the two icons give different pictures and a swap
        // between them can be seen. Each file is closed at the end of its turn, so its bytes are
        // on disk before anything reads it.
        for (const auto& [name, width] : {std::pair{"a.png", 16}, std::pair{"b.png", 8}}) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(pngBytes(width, 16)) <= 0) return false;
        }
        return true;
    }
    // Neither title nor detail is set, so the icon is all the item has to show.
    static MenuBarData showing(const QString& icon) {
        WPlugin row;
        row.identifier = "icons";
        MenuBarData data;
        data.plugin = std::make_shared<const WPlugin>(row);
        data.icon = icon;
        return data;
    }
    FakeStatusItem& host() const { return *static_cast<FakeStatusItem*>(item.vxGetStatusItem()); }

    QTemporaryDir folder;
    // Initialized ahead of the loader and the item, because the item is constructed with a.png and
    // asks for it at once. Declared any later, the first read could find no file.
    const bool written = writeIcons(folder);
    NotificationCenter notifications;
    // Must be declared before the loader, whose callback increments it through the captured this;
    // initialized afterwards, it would wipe out a count already made.
    int resolved = 0;
    MenuBarIconLoader icons{notifications,
                            [this](const QString& path, const QString&) {
                                ++resolved;
                                return PluginSandbox::resolve(path, folder.path());
                            },
                            PictureDecodePool::shared()};
    MenuBarItem item{"icons",
                     icons,
                     [] { return Appearance::light; },
                     [](const QString&) { return std::make_unique<FakeStatusItem>(); },
                     nullptr,
                     true,
                     showing("a.png")};
};

// The item shows once its icon is read, with it; a new icon is read once for every size and
// drawn once: until it is read the panel keeps the picture it has.
TEST(MenuBarItem, ANewIconIsReadOnceAndDrawnOnce) {
    IconOnPanel panel;
    ASSERT_TRUE(panel.written);
    // The read finishes through the event loop, which has not run since construction, so the item
    // cannot be visible yet.
    EXPECT_FALSE(panel.host().isVisible()) << "not registered before its icon is read";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.host().isVisible(); }, 5000));
    EXPECT_EQ(panel.host().whenFirstShown->pictures, 1);
    const QList<QImage> first = panel.host().images();
    ASSERT_EQ(first.size(), int(MenuBarItem::kPictureSizes.size())) << "shown with its icon at every size";

    panel.item.setMenuBarData(IconOnPanel::showing("b.png"));
    // Setting the data returns before b.png is read, so the host still holds only the set drawn
    // from a.png.
    EXPECT_EQ(panel.host().pictures.size(), 1) << "nothing drawn before the new icon is read";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.host().pictures.size() > 1; }, 5000));
    // Lets any further queued redraw arrive before the count is checked; otherwise a second
    // drawing could slip in unnoticed after the wait ends.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.host().pictures.size(), 2) << "drawn once";
    const QList<QImage> second = panel.host().images();
    ASSERT_EQ(second.size(), int(MenuBarItem::kPictureSizes.size()));
    // The same index means the same side length, so the pictures differ by content and not by
    // size.
    EXPECT_NE(second.at(1), first.at(1)) << "the new icon";
    // Asks for the pictures once more, as a panel may, to show that serving them resolves no path:
    // the count stays at two, one for a.png and one for b.png.
    panel.host().images();
    EXPECT_EQ(panel.resolved, 2) << "each file read once, whatever the sizes and the panel's reads";
}
