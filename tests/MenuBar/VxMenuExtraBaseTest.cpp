/*
 * Exercises the life of a panel item in VxMenuExtraBase: it is created by configDisplay, given
 * pictures by render, and redrawn by a timer until willUnload. TestExtra supplies the appearance,
 * the image and a factory for fake items, and counts how often the base asks for them. Offering a
 * picture and drawing it are separate steps: render hands the item a picture, and picture() runs
 * only when the item's images are read.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "MenuBar/VxMenuExtraBase.h"
#include "support/FakeStatusItem.h"

namespace {

class TestExtra : public VxMenuExtraBase {
  public:
    // The base is constructed before the members below, so these lambdas may read appearance and
    // count itemsMade only once construction is over.
    TestExtra()
        : VxMenuExtraBase(
              "app.tavo.menuBar", [this] { return appearance; },
              [this](const QString&) {
                  ++itemsMade;
                  return std::make_unique<FakeStatusItem>();
              }) {}

    // The cast holds because the factory above makes nothing but FakeStatusItem.
    FakeStatusItem* item() const { return static_cast<FakeStatusItem*>(vxGetStatusItem()); }

    QImage nextImage;
    Appearance appearance = Appearance::light;
    int itemsMade = 0;
    int imagesAsked = 0;

  protected:
    // Two sides, so reading one offered picture calls picture() twice.
    QList<int> pictureSides() const override { return {16, 32}; }
    QImage picture(int side) override {
        ++imagesAsked;
        return nextImage.isNull() ? QImage() : nextImage.scaled(side, side);
    }
};

// A QImage made from a size holds undefined pixels until it is filled.
QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class VxMenuExtraBaseTest : public ::testing::Test {
  protected:
    TestExtra extra;
};

TEST_F(VxMenuExtraBaseTest, ConfigDisplayShowsOneItem) {
    extra.render();
    EXPECT_EQ(extra.imagesAsked, 0) << "nothing to draw on before the item exists";

    extra.configDisplay(0);
    // The second call must reuse the item, so itemsMade stays at 1.
    extra.configDisplay(0);

    EXPECT_EQ(extra.itemsMade, 1);
    ASSERT_NE(extra.item(), nullptr);
    EXPECT_TRUE(extra.item()->isVisible());
    ASSERT_TRUE(extra.item()->whenFirstShown.has_value());
    EXPECT_EQ(extra.item()->whenFirstShown->pictures, 1) << "given its picture before it shows";
    EXPECT_FALSE(extra.isMenuVisible());
}

TEST_F(VxMenuExtraBaseTest, TemplateKeepsTheShapeInTheAppearanceColourWithAContrastRing) {
    const struct {
        bool dark;
        QRgb ink;
        bool lightRing;
    } cases[] = {{false, qRgb(0, 0, 0), true}, {true, qRgb(255, 255, 255), false}};
    for (const auto& test : cases) {
        const Appearance appearance = test.dark ? Appearance::dark : Appearance::light;
        // A 3 x 3 dot in the middle of 22 x 22 pixels.
        QImage image(22, 22, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The dot covers pixels 9 to 11 in both directions. Its own colour is lost; only its shape
        // should survive in the appearance's ink.
        for (int x = 9; x < 12; ++x) {
            for (int y = 9; y < 12; ++y) image.setPixel(x, y, qRgba(200, 50, 10, 255));
        }

        const QImage picture = VxMenuExtraBase::templateImage(image, appearance).convertToFormat(QImage::Format_ARGB32);

        EXPECT_EQ(picture.pixel(10, 10), qRgba(qRed(test.ink), qGreen(test.ink), qBlue(test.ink), 255));
        // The pixels directly left, right, above and below the dot, one step outside 9 to 11.
        for (const QPoint beside : {QPoint(8, 10), QPoint(12, 10), QPoint(10, 8), QPoint(10, 12)}) {
            const QRgb ring = picture.pixel(beside);
            EXPECT_GT(qAlpha(ring), 100) << "the ring surrounds the shape at " << beside.x() << "," << beside.y();
            EXPECT_EQ(qGray(ring) > 128, test.lightRing) << "the ring has the opposite colour";
        }
        EXPECT_EQ(qAlpha(picture.pixel(8, 8)), 0) << "the ring leaves the corners out, so small text stays clear";
        EXPECT_EQ(qAlpha(picture.pixel(2, 2)), 0) << "transparent parts stay transparent";
    }
    // A null image stays null and gains no ring.
    EXPECT_TRUE(VxMenuExtraBase::templateImage(QImage(), Appearance::dark).isNull());
}

TEST_F(VxMenuExtraBaseTest, RenderOffersEverySizeDrawnOnlyWhenReadAndNothingForNoImage) {
    extra.configDisplay(0);
    // Showing the item already offered a picture, so the renders below are counted from here.
    const qsizetype shown = extra.item()->pictures.size();
    extra.nextImage = filled({16, 16}, qRgba(90, 90, 90, 255));
    extra.render();
    // Rendering the same image again still offers a new picture, hence shown + 2.
    extra.render();
    ASSERT_EQ(extra.item()->pictures.size(), shown + 2);
    EXPECT_EQ(extra.imagesAsked, 0) << "drawn only when the panel reads it";
    const QList<QImage> drawn = extra.item()->images();
    EXPECT_EQ(extra.imagesAsked, 2);
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[1].size(), QSize(32, 32));
    EXPECT_EQ(drawn[0].pixel(5, 5), qRgba(0, 0, 0, 255)) << "as a template image";
    // No render follows this change: the picture already offered is read again and turns from
    // black to white.
    extra.appearance = Appearance::dark;
    EXPECT_EQ(extra.item()->images()[0].pixel(5, 5), qRgba(255, 255, 255, 255))
        << "for the appearance handed in, as it is when the panel reads the picture";

    extra.nextImage = QImage();
    extra.render();
    EXPECT_TRUE(extra.item()->images().isEmpty());
}

TEST_F(VxMenuExtraBaseTest, RedrawTimerFollowsTheLastPositiveInterval) {
    // Waits for two more pictures, so a single late render does not pass for a running timer.
    const auto rendersContinue = [&] {
        const qsizetype before = extra.item()->pictures.size();
        return QTest::qWaitFor([&] { return extra.item()->pictures.size() >= before + 2; }, 2000);
    };
    // The count starts after configDisplay or willUnload has returned, so a picture offered during
    // that call does not matter.
    const auto rendersStopped = [&] {
        const qsizetype before = extra.item()->pictures.size();
        QTest::qWait(100);
        return extra.item()->pictures.size() == before;
    };

    extra.configDisplay(0.01);
    EXPECT_TRUE(rendersContinue());
    extra.configDisplay(0);
    EXPECT_TRUE(rendersContinue()) << "an interval of 0 keeps the running timer";
    // An interval this long brings no tick within the 100 ms wait, so more pictures could only
    // come from the old timer.
    extra.configDisplay(3600);
    EXPECT_TRUE(rendersStopped()) << "a new interval replaces the timer";
    extra.configDisplay(0.01);
    // The short interval is set again first, so that there is a running timer for willUnload to
    // stop.
    extra.willUnload();
    EXPECT_TRUE(rendersStopped());
}

}  // namespace
