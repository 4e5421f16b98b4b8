// The framed channel between the application and its helper: messages arrive
// whole and in order however the bytes are cut, and a peer that sends
// nonsense or goes away ends the channel with a reason instead of being
// buffered without end.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCborValue>
#include <QTest>
#include <QtEndian>

#include "Util/MessageChannel.h"

namespace {

QByteArray frame(const QByteArray& body) {
    char header[4];
    qToBigEndian(quint32(body.size()), header);
    return QByteArray(header, 4) + body;
}

QByteArray frame(const QCborMap& message) { return frame(message.toCborValue().toCbor()); }

struct Pair {
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0); }
    ~Pair() {
        if (ends[1] >= 0) ::close(ends[1]);
    }
    void write(const QByteArray& bytes) const { ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), bytes.size()); }
    void closePeer() { ::close(std::exchange(ends[1], -1)); }
    int ends[2] = {-1, -1};
};

TEST(MessageChannelTest, MessagesArriveWholeAndInOrderAcrossCutsAndBothWays) {
    Pair pair;
    MessageChannel channel(pair.ends[0]);
    QList<QCborMap> received;
    QObject::connect(&channel, &MessageChannel::received, [&](const QCborMap& message) { received.append(message); });
    const QCborMap first{{QStringLiteral("kind"), QStringLiteral("load")}, {QStringLiteral("view"), 1}};
    const QCborMap second{{QStringLiteral("text"), QString(70000, QChar(0x00E9))}};
    const QByteArray bytes = frame(first) + frame(second);
    // Two frames in one write, then the same cut inside a header and inside a body.
    pair.write(bytes);
    pair.write(bytes.left(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }));
    const qsizetype insideSecondBody = frame(first).size() + 100;
    pair.write(bytes.mid(2, insideSecondBody - 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
    QTest::qWait(50);
    EXPECT_EQ(received.size(), 3);
    pair.write(bytes.mid(insideSecondBody));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 4; }));
    EXPECT_EQ(received, (QList<QCborMap>{first, second, first, second}));

    channel.send(first);
    QByteArray echoed(frame(first).size(), '\0');
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::recv(pair.ends[1], echoed.data(), echoed.size(), MSG_DONTWAIT) > 0; }));
    EXPECT_EQ(echoed, frame(first));
}

TEST(MessageChannelTest, ANonsensicalOrVanishedPeerEndsTheChannelWithAReason) {
    const QList<QPair<QByteArray, QString>> cases{
        {frame(QByteArray(8, '\xff')), "not readable"},
        {QByteArray::fromHex("7fffffff"), "too long"},
        {frame(QCborValue(42).toCbor()), "not readable"},
        {frame(QByteArray("\xa1\x61", 2)), "not readable"},
        {QByteArray(), "closed the channel"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason.toStdString() + " " + bytes.toHex().toStdString());
        Pair pair;
        MessageChannel channel(pair.ends[0]);
        QStringList reasons;
        int received = 0;
        QObject::connect(&channel, &MessageChannel::closed, [&](const QString& why) { reasons.append(why); });
        QObject::connect(&channel, &MessageChannel::received, [&] { ++received; });
        pair.write(frame(QCborMap{{1, 2}}) + bytes);
        if (bytes.isEmpty()) pair.closePeer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reasons.isEmpty(); }));
        EXPECT_TRUE(reasons[0].contains(reason)) << reasons[0].toStdString();
        // What came before the nonsense still counts; nothing is told twice.
        EXPECT_EQ(received, 1);
        QTest::qWait(20);
        EXPECT_EQ(reasons.size(), 1);
        EXPECT_FALSE(channel.isOpen());
    }
}

}  // namespace
