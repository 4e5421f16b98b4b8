#include <gtest/gtest.h>

#include <QTest>
#include <QUuid>

#include "Platform/DesktopNotifications.h"
#include "support/FakeBusService.h"
#include "support/PrivateBus.h"

namespace {

// A notification server that takes the first notification and refuses the others.
class TakesOneNotification : public FakeBusService {
  public:
    explicit TakesOneNotification(const QString& address)
        : FakeBusService(address, QStringLiteral("org.freedesktop.Notifications"),
                         QStringLiteral("/org/freedesktop/Notifications")) {}

  protected:
    std::optional<QVariantList> handle(const QDBusMessage& message) override {
        if (message.member() != u"Notify" || ++notified_ > 1) return std::nullopt;
        return QVariantList{uint(notified_)};
    }

  private:
    int notified_ = 0;
};

// Every notification not shown is told, with why; one the server took is not.
TEST(DesktopNotifications, ANotificationNotShownIsTold) {
    PrivateBus privateBus;
    ASSERT_FALSE(privateBus.address().isEmpty());
    const QString name = QUuid::createUuid().toString();
    DesktopNotifications notifications(QDBusConnection::connectToBus(privateBus.address(), name));
    QStringList unshown;
    const auto tell = [&](const QString& why) { unshown.append(why); };

    notifications.post(QStringLiteral("no server"), std::nullopt, tell);
    ASSERT_TRUE(QTest::qWaitFor([&] { return unshown.size() == 1; }, 30'000));
    EXPECT_TRUE(unshown.first().contains(u"org.freedesktop.DBus.Error.ServiceUnknown"))
        << unshown.first().toStdString();

    {
        TakesOneNotification server(privateBus.address());
        notifications.post(QStringLiteral("taken"), std::nullopt, tell);
        notifications.post(QStringLiteral("refused"), std::nullopt, tell);
        // The answers come in order: the refusal is heard after the first one's answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return unshown.size() >= 2; }, 30'000));
        EXPECT_EQ(unshown.size(), 2) << unshown.join('\n').toStdString();
        EXPECT_TRUE(unshown.last().startsWith(u"The notification was not shown: ")) << unshown.last().toStdString();
    }
    QDBusConnection::disconnectFromBus(name);

    DesktopNotifications noBus(QDBusConnection(QStringLiteral("never connected")));
    noBus.post(QStringLiteral("no bus"), std::nullopt, tell);
    EXPECT_EQ(unshown.size(), 3);
    EXPECT_EQ(unshown.last(), "No session bus to post the notification on.");
}

}  // namespace

TEST(DesktopNotifications, PluginTextCannotInjectMarkup) {
    const QString text = QStringLiteral("<a href=\"file:///etc\">x</a> & <b>");
    EXPECT_EQ(notificationBody(text, true),
              QStringLiteral("&lt;a href=&quot;file:///etc&quot;&gt;x&lt;/a&gt; &amp; &lt;b&gt;"));
    // A server that shows bodies as plain text gets them unchanged.
    EXPECT_EQ(notificationBody(text, false), text);
}
