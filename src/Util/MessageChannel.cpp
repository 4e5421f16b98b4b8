/*
 * Turns a byte stream into whole messages and back. send() writes a length and a body;
 * readFrames() runs whenever bytes arrive and emits received for each complete frame. ended_ is
 * the one state that all paths check: once it is set, nothing more is sent, read or reported.
 */
#include "Util/MessageChannel.h"

#include <QCborValue>
#include <QPointer>
#include <QtEndian>

namespace {
constexpr qint64 kHeaderBytes = 4;
}

MessageChannel::MessageChannel(int socket, QObject* parent) : QObject(parent) {
    connect(&socket_, &QLocalSocket::readyRead, this, &MessageChannel::readFrames);
    connect(&socket_, &QLocalSocket::disconnected, this, [this] {
        // What arrived before the end still counts.
        const QPointer<MessageChannel> alive(this);
        readFrames();
        if (alive != nullptr) end(QStringLiteral("the other end closed the channel"));
    });
    // A descriptor that cannot be taken over leaves the channel ended without a closed signal;
    // isOpen() tells.
    if (!socket_.setSocketDescriptor(socket)) ended_ = true;
}

bool MessageChannel::isOpen() const { return !ended_; }

void MessageChannel::send(const QCborMap& message) {
    if (ended_) return;
    const QByteArray body = message.toCborValue().toCbor();
    char header[kHeaderBytes];
    qToBigEndian(quint32(body.size()), header);
    socket_.write(header, kHeaderBytes);
    socket_.write(body);
}

void MessageChannel::close() {
    ended_ = true;
    socket_.abort();
}

void MessageChannel::readFrames() {
    // A receiver may end the channel's owner, and the channel with it.
    const QPointer<MessageChannel> alive(this);
    while (alive != nullptr && !ended_ && socket_.bytesAvailable() >= kHeaderBytes) {
        char header[kHeaderBytes];
        // Peeking leaves the length in the socket, so a frame that is still incomplete is measured
        // again from its start when more bytes arrive.
        socket_.peek(header, kHeaderBytes);
        const qint64 length = qFromBigEndian<quint32>(header);
        if (length > kMaxFrameBytes) return end(QStringLiteral("a message of %1 bytes is too long").arg(length));
        if (socket_.bytesAvailable() < kHeaderBytes + length) return;
        socket_.skip(kHeaderBytes);
        QCborParserError error;
        const QCborValue value = QCborValue::fromCbor(socket_.read(length), &error);
        if (error.error != QCborError::NoError || !value.isMap()) {
            return end(QStringLiteral("a message is not readable"));
        }
        emit received(value.toMap());
    }
}

void MessageChannel::end(const QString& reason) {
    if (ended_) return;
    // Set before the abort, so that a disconnect reported during it finds the channel ended and
    // closed is emitted only once.
    ended_ = true;
    socket_.abort();
    emit closed(reason);
}
