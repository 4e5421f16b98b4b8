/*
 * Checks the count badge sent to the desktop's launcher over D-Bus. A title becomes a count only
 * if it is a plain whole number, and any other title gives an empty optional, which hides the
 * badge. The second test sends counts from one connection and reads them on another, both on a
 * private bus.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QTest>

#include "Platform/LauncherEntry.h"
#include "support/LauncherEntryListener.h"
#include "support/PrivateBus.h"

namespace {

constexpr int kWaitMs = 5000;

TEST(LauncherEntryTest, OnlyWholeNumberTitlesGiveABadge) {
    // The largest signed 64-bit value is accepted and the next number is not, so overflow gives no
    // badge instead of a wrong one. Signs, spaces, decimals and digits outside ASCII are refused,
    // although some number parsers let them pass.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {"7", 7},
        {"0", 0},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},  // past 64 bits
        {"7a", std::nullopt},
        {" 7", std::nullopt},
        {"+7", std::nullopt},
        {"-7", std::nullopt},
        {"7.0", std::nullopt},
        {"\u0667", std::nullopt},  // an Arabic-Indic seven
        {"", std::nullopt},
    };
    for (const auto& [title, count] : cases) {
        EXPECT_EQ(LauncherEntry::countFromTitle(title), count) << title.toStdString();
    }
}

TEST(LauncherEntryTest, ListenersSeeTheCountAndItsRemoval) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // The listener connects before anything is sent, because a D-Bus signal is not kept for those
    // who come later.
    LauncherEntryListener listener(QDBusConnection::connectToBus(bus.address(), QStringLiteral("launcher-listener")));
    ASSERT_TRUE(listener.connected());
    const QDBusConnection sender = QDBusConnection::connectToBus(bus.address(), QStringLiteral("launcher-sender"));
    LauncherEntry entry(sender);

    entry.setCount(LauncherEntry::countFromTitle("7"));
    // 7a gives no count, so this call and the next both send a removal. Each call sends its own
    // update, even when nothing changed, which makes three.
    entry.setCount(LauncherEntry::countFromTitle("7a"));
    entry.setCount(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.updates.size() == 3; }, kWaitMs));

    for (const auto& [uri, properties] : listener.updates) EXPECT_EQ(uri, "application://app.tavo.Tavo.desktop");
    const QVariantMap shown = listener.updates[0].second;
    // The type is checked apart from the value, because toLongLong below would also convert a
    // narrower integer, and the type decides the signature on the bus.
    EXPECT_EQ(shown.value("count").metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(shown.value("count").toLongLong(), 7);
    EXPECT_TRUE(shown.value("count-visible").toBool());
    for (const int hidden : {1, 2}) {
        EXPECT_FALSE(listener.updates[hidden].second.value("count-visible").toBool());
        // A removal leaves the count out altogether and does not send it as 0, which is itself a
        // valid count.
        EXPECT_FALSE(listener.updates[hidden].second.contains("count"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher-sender"));
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher-listener"));
}

}  // namespace
