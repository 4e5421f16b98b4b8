#pragma once
// Synchronising a test with what a connection already sent to the bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>

// Returns once the bus daemon has handled everything sent on `connection` before
// (match rules added, names asked for): it handles one connection's messages in order.
inline bool busRoundTrip(const QDBusConnection& connection) {
    const QDBusMessage reply = connection.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Returns once the answer to `call`, made now on `connection`, was handed to this
// thread: a service answers one connection's calls in order, so the answers to calls
// made on it before (and their handlers) came first.
inline bool answeredAfterEarlierCalls(const QDBusConnection& connection, const QDBusMessage& call) {
    QDBusPendingCallWatcher answer(connection.asyncCall(call, 5000));
    QSignalSpy finished(&answer, &QDBusPendingCallWatcher::finished);
    return finished.wait(10'000) && !answer.isError();
}
