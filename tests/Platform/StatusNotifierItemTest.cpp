#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "Platform/StatusNotifierItem.h"
#include "support/PrivateBus.h"
#include "support/TestStatusNotifierWatcher.h"

namespace {

constexpr int kWaitMs = 5000;

class StatusNotifierItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(watcher->start());
    }

    bool waitForItems(const QStringList& expected) {
        return QTest::qWaitFor([&] { return watcher->items() == expected; }, kWaitMs);
    }

    PrivateBus bus;
    std::unique_ptr<TestStatusNotifierWatcher> watcher = std::make_unique<TestStatusNotifierWatcher>(bus.address());
    StatusNotifierItem item{QStringLiteral("app.tavo.plugin.weather"), bus.address()};
};

TEST(StatusNotifierPixmapTest, ConvertsImagesToBigEndianArgb) {
    EXPECT_TRUE(sni::pixmapsFromImages({QImage()}).isEmpty());

    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(0x01, 0x02, 0x03));
    const sni::Pixmaps pixmaps = sni::pixmapsFromImages({opaque, QImage(), QImage(2, 2, QImage::Format_ARGB32)});
    ASSERT_EQ(pixmaps.size(), 2) << "one pixmap per size, none for a null image";
    EXPECT_EQ(pixmaps.first().bytes, QByteArray("\xFF\x01\x02\x03", 4));
    EXPECT_EQ(pixmaps.last().width, 2);
}

TEST_F(StatusNotifierItemTest, RegistersAndExportsItsProperties) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80112233);
    image.setPixel(1, 0, 0xFF445566);
    item.setPicture({{2}, [&](int) { return image; }});
    item.setTitle(QStringLiteral("Weather"));
    item.setLabel(QStringLiteral("21°"));
    item.setToolTip(QStringLiteral("21°"), QStringLiteral("Sunny"));
    item.setVisible(true);

    const QRegularExpression name(
        QStringLiteral("^org\\.kde\\.StatusNotifierItem-%1-\\d+$").arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(name.match(item.serviceName()).hasMatch()) << item.serviceName().toStdString();
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    const std::vector<std::pair<QString, QVariant>> expected{
        {"Category", "ApplicationStatus"},
        {"Id", "app.tavo.plugin.weather"},
        {"Title", "Weather"},
        {"Status", "Active"},
        {"XAyatanaLabel", "21°"},
        {"ItemIsMenu", false},
    };
    for (const auto& [property, value] : expected) {
        EXPECT_EQ(watcher->itemProperty(item.serviceName(), property), value) << property.toStdString();
    }
    EXPECT_EQ(watcher->itemProperty(item.serviceName(), "Menu").value<QDBusObjectPath>().path(), "/NO_DBUSMENU");

    const sni::Pixmaps pixmaps = watcher->iconPixmap(item.serviceName());
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps.first().width, 2);
    EXPECT_EQ(pixmaps.first().height, 1);
    EXPECT_EQ(pixmaps.first().bytes, QByteArray("\x80\x11\x22\x33\xFF\x44\x55\x66", 8));
}

TEST_F(StatusNotifierItemTest, EachItemRegistersUnderItsOwnName) {
    StatusNotifierItem second(QStringLiteral("app.tavo.plugin.clock"), bus.address());
    item.setVisible(true);
    second.setVisible(true);
    EXPECT_NE(item.serviceName(), second.serviceName());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->items().size() == 2; }, kWaitMs));
    EXPECT_EQ(watcher->itemProperty(second.serviceName(), "Id"), "app.tavo.plugin.clock");
}

TEST_F(StatusNotifierItemTest, LabelChangeIsSignalledToThePanel) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    QSignalSpy changes(watcher.get(), &TestStatusNotifierWatcher::labelChanged);

    item.setLabel(QStringLiteral("42%"));

    ASSERT_TRUE(changes.wait(kWaitMs));
    EXPECT_EQ(changes.first().at(0).toString(), item.serviceName());
    EXPECT_EQ(changes.first().at(1).toString(), "42%");
}

TEST_F(StatusNotifierItemTest, ClicksReachTheOwnerWithTheScreenPoint) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    QSignalSpy activated(&item, &StatusItemHost::activated);
    QSignalSpy menu(&item, &StatusItemHost::contextMenuRequested);

    watcher->activate(item.serviceName(), QPoint(640, 12));
    watcher->contextMenu(item.serviceName(), QPoint(700, 20));

    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.first().at(0).toPoint(), QPoint(640, 12));
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu.first().at(0).toPoint(), QPoint(700, 20));
}

TEST_F(StatusNotifierItemTest, RegistersAgainWhenThePanelComesBack) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    watcher.reset();
    watcher = std::make_unique<TestStatusNotifierWatcher>(bus.address());
    ASSERT_TRUE(watcher->start());

    EXPECT_TRUE(waitForItems({item.serviceName()}));
}

TEST_F(StatusNotifierItemTest, HiddenItemLeavesThePanel) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    item.setVisible(false);
    EXPECT_FALSE(item.isVisible());
    EXPECT_TRUE(waitForItems({}));

    item.setVisible(true);
    EXPECT_TRUE(waitForItems({item.serviceName()}));
}

}  // namespace
