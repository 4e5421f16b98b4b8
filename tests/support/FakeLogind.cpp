/*
 * Grants each lock as a pipe: the caller gets the write end, while the read end stays in `locks_`
 * and tells by polling whether the other is still open. Read ends are kept until destruction, so
 * the list also counts the locks ever taken.
 */
#include "support/FakeLogind.h"

#include <poll.h>
#include <unistd.h>

#include <QDBusUnixFileDescriptor>

FakeLogind::FakeLogind(const QString& address)
    : FakeBusService(address, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1")) {}

FakeLogind::~FakeLogind() {
    for (const int fd : locks_) close(fd);
}

void FakeLogind::prepareForSleep(bool sleeping) {
    emitSignal(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForSleep"), {sleeping});
}

int FakeLogind::heldLocks() {
    int held = 0;
    for (const int fd : locks_) {
        // With a zero timeout poll never waits; an open, silent pipe gives 0 and counts as held.
        pollfd watch{fd, POLLIN, 0};
        // The holder's end closed: the pipe reads as ended.
        const bool released = poll(&watch, 1, 0) == 1 && (watch.revents & (POLLHUP | POLLIN)) != 0;
        if (!released) ++held;
    }
    return held;
}

std::optional<QVariantList> FakeLogind::handle(const QDBusMessage& message) {
    if (message.member() != u"Inhibit") return std::nullopt;
    int ends[2];
    if (pipe(ends) != 0) return std::nullopt;
    locks_.append(ends[0]);
    // The reply carries a copy of the holder's end; ours closes right away.
    const QDBusUnixFileDescriptor holderEnd(ends[1]);
    // A write end left open here would keep the pipe from ending, and the lock would look held
    // after its release.
    close(ends[1]);
    return QVariantList{QVariant::fromValue(holderEnd)};
}
