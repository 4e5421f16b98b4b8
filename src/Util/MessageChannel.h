#pragma once
// One end of a private stream socket between two of our processes, carrying
// messages: each a CBOR map, sent as a 4-byte big-endian length and the bytes.
// A frame that is too long or no map ends the channel, as does the other end
// closing it; `closed` then reports why, once. Lives on the thread that made it.
#include <QCborMap>
#include <QLocalSocket>
#include <QObject>

class MessageChannel : public QObject {
    Q_OBJECT
  public:
    // Larger frames are taken as a broken peer rather than buffered.
    static constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;

    // Takes ownership of `socket`, a connected stream socket.
    explicit MessageChannel(int socket, QObject* parent = nullptr);

    bool isOpen() const;
    // Queued and written without blocking; dropped once the channel is closed.
    void send(const QCborMap& message);
    // Ends the channel from this side; `closed` is not emitted for it.
    void close();

  signals:
    void received(const QCborMap& message);
    void closed(const QString& reason);

  private:
    void readFrames();
    void end(const QString& reason);

    QLocalSocket socket_;
    bool ended_ = false;
};
