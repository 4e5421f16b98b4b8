#include <gtest/gtest.h>

#include <QTest>

#include "MenuBar/VxMenuExtraBase.h"
#include "Service/AppAppearance.h"
#include "support/FakeStatusItem.h"

namespace {

class TestExtra : public VxMenuExtraBase {
public:
    TestExtra()
        : VxMenuExtraBase("app.tavo.menuBar", [this](const QString&) {
              ++itemsMade;
              return std::make_unique<FakeStatusItem>();
          }) {}

    FakeStatusItem* item() const { return static_cast<FakeStatusItem*>(vxGetStatusItem()); }

    QImage nextImage;
    int itemsMade = 0;
    int imagesAsked = 0;

protected:
    QImage image() override {
        ++imagesAsked;
        return nextImage;
    }
};

QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class VxMenuExtraBaseTest : public ::testing::Test {
protected:
    void TearDown() override { AppAppearance::shared().isDarkMode.accept(false); }
    TestExtra extra;
};

TEST_F(VxMenuExtraBaseTest, ConfigDisplayShowsOneItem) {
    extra.render();
    EXPECT_EQ(extra.imagesAsked, 0) << "nothing to draw on before the item exists";

    extra.configDisplay(0);
    extra.configDisplay(0);

    EXPECT_EQ(extra.itemsMade, 1);
    ASSERT_NE(extra.item(), nullptr);
    EXPECT_TRUE(extra.item()->isVisible());
    EXPECT_FALSE(extra.isMenuVisible());
}

TEST_F(VxMenuExtraBaseTest, CanvasIsReusedOnlyWhileTheSizeStays) {
    QImage canvas = extra.updateCanvas(QImage(), filled({16, 16}, qRgba(10, 20, 30, 255)));
    ASSERT_EQ(canvas.size(), QSize(16, 16));
    const uchar* pixels = canvas.constBits();

    QImage sameSize = extra.updateCanvas(std::move(canvas), filled({16, 16}, qRgba(0, 0, 0, 0)));
    EXPECT_EQ(sameSize.constBits(), pixels);
    EXPECT_EQ(qAlpha(sameSize.pixel(5, 5)), 0) << "the reused canvas shows only the new image";

    EXPECT_EQ(extra.updateCanvas(sameSize, filled({24, 16}, qRgba(0, 0, 0, 255))).size(), QSize(24, 16));
    EXPECT_TRUE(extra.updateCanvas(sameSize, QImage()).isNull());
}

TEST_F(VxMenuExtraBaseTest, CanvasKeepsTheShapeInTheAppearanceColour) {
    const struct {
        bool dark;
        QRgb tint;
    } cases[] = {{false, qRgb(0, 0, 0)}, {true, qRgb(255, 255, 255)}};
    for (const auto& test : cases) {
        AppAppearance::shared().isDarkMode.accept(test.dark);
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(200, 50, 10, 255));
        image.setPixel(1, 0, qRgba(0, 0, 0, 0));

        const QImage canvas = extra.updateCanvas(QImage(), image).convertToFormat(QImage::Format_ARGB32);

        EXPECT_EQ(canvas.pixel(0, 0), qRgba(qRed(test.tint), qGreen(test.tint), qBlue(test.tint), 255));
        EXPECT_EQ(qAlpha(canvas.pixel(1, 0)), 0) << "transparent parts stay transparent";
    }
}

TEST_F(VxMenuExtraBaseTest, RenderInstallsEveryRedrawAndClearsForNoImage) {
    extra.configDisplay(0);
    const QRgb black = qRgba(0, 0, 0, 255);
    for (const QSize size : {QSize(16, 16), QSize(16, 16), QSize(40, 16)}) {
        extra.nextImage = filled(size, qRgba(90, 90, 90, 255));
        extra.render();
        ASSERT_EQ(extra.item()->images.last().size(), size);
        EXPECT_EQ(extra.item()->images.last().pixel(0, 0), black);
    }
    extra.nextImage = QImage();
    extra.render();

    EXPECT_EQ(extra.item()->images.size(), 4);
    EXPECT_TRUE(extra.item()->images.last().isNull());
}

TEST_F(VxMenuExtraBaseTest, RedrawTimerFollowsTheLastPositiveInterval) {
    const auto rendersContinue = [&] {
        const int before = extra.imagesAsked;
        return QTest::qWaitFor([&] { return extra.imagesAsked >= before + 2; }, 2000);
    };
    const auto rendersStopped = [&] {
        const int before = extra.imagesAsked;
        QTest::qWait(100);
        return extra.imagesAsked == before;
    };

    extra.configDisplay(0.01);
    EXPECT_TRUE(rendersContinue());
    extra.configDisplay(0);
    EXPECT_TRUE(rendersContinue()) << "an interval of 0 keeps the running timer";
    extra.configDisplay(3600);
    EXPECT_TRUE(rendersStopped()) << "a new interval replaces the timer";
    extra.configDisplay(0.01);
    extra.willUnload();
    EXPECT_TRUE(rendersStopped());
}

}  // namespace
