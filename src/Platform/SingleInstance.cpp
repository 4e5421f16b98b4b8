/*
 * Decides by a file lock which process is the running application and passes later launches to it.
 * acquire() prepares the folder and tries the lock; listen() is for the primary and refuses
 * without the lock, forward() is for a secondary and sends one JSON line, then waits for the
 * acknowledgement. On the primary's side accept() checks the peer, reads the line, answers and
 * emits launched().
 */
#include "Platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "BuildInfo.h"
#include "Platform/PeerCredentials.h"
#include "Util/Log.h"

namespace {

// A launch message is one line of JSON; anything longer is not ours.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;
constexpr int kClientTimeoutMs = 5000;
const QByteArray kAcknowledgement = QByteArrayLiteral("ok\n");

QString socketPath(const QString& folder) { return folder + QStringLiteral("/instance.sock"); }
QString lockPath(const QString& folder) { return folder + QStringLiteral("/instance.lock"); }

// The folder must be a real folder of this user that nobody else may enter.
bool makePrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // An existing entry is no failure here; the checks below decide whether it will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat does not follow links, so a symbolic link in the folder's place fails the directory
    // test.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
    // A folder of this user with wider rights is tightened rather than refused: 0755 & 0077 leaves
    // 0055, so it is set to 0700.
    if ((info.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0) return false;
    return true;
}

QByteArray encodeLaunch(const QStringList& urls) {
    QJsonArray list;
    for (const QString& url : urls) list.append(url);
    // JSON escapes line breaks inside strings, so the newline added here is the only one and marks
    // the end of the message.
    return QJsonDocument(QJsonObject{{QStringLiteral("urls"), list}}).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QStringList> decodeLaunch(const QByteArray& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject()) return std::nullopt;
    const QJsonValue list = document.object().value(QStringLiteral("urls"));
    if (!list.isArray()) return std::nullopt;
    QStringList urls;
    for (const QJsonValue& value : list.toArray()) {
        // Entries that are not strings are skipped; an empty list is still a valid launch.
        if (value.isString()) urls.append(value.toString());
    }
    return urls;
}

}  // namespace

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // Closing the descriptor releases the lock.
    if (lockFile_ >= 0) ::close(lockFile_);
}

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') +
           QString::fromLatin1(BuildInfo::kBundleIdentifier);
}

SingleInstance::Role SingleInstance::acquire() {
    if (!makePrivateFolder(folder_)) return Role::unavailable;
    // flock alone: a lock of a process that is gone is released by the kernel, and
    // nothing is written, so start-up never waits for the disk.
    const int file =
        ::open(QFile::encodeName(lockPath(folder_)).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) return Role::unavailable;
    // Without LOCK_NB a second launch would hang here until the first one ended.
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
        lockFile_ = file;
        return Role::primary;
    }
    // Read before the close, which may overwrite errno. Only a lock held elsewhere means
    // secondary; other failures mean unavailable.
    const bool heldByOther = errno == EWOULDBLOCK;
    ::close(file);
    return heldByOther ? Role::secondary : Role::unavailable;
}

bool SingleInstance::listen() {
    if (lockFile_ < 0) return false;
    const QString path = socketPath(folder_);
    // We hold the lock, so a socket file left here belongs to a process that is gone.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        logError(QStringLiteral("Failed to listen for later launches. Error: ") + server_->errorString());
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Sockets free themselves once disconnected, so the abort() calls below also lead to their
        // deletion.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUserPeer(static_cast<int>(socket->socketDescriptor()))) {
            logWarning(QStringLiteral("Refused a launch message from another user."));
            socket->abort();
            continue;
        }
        // The socket is the timer's context, so the call is dropped if the socket is deleted
        // first.
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line stays buffered until more arrives; past 65536 bytes without a newline
            // the sender is dropped.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessageBytes) socket->abort();
                return;
            }
            // A line above the limit comes back cut short and then fails to parse.
            const auto urls = decodeLaunch(socket->readLine(kMaxMessageBytes));
            if (!urls) {
                logWarning(QStringLiteral("Ignored a malformed launch message."));
                socket->abort();
                return;
            }
            // The answer goes out before the signal, so the waiting process is not held up by
            // whatever handles the launch.
            socket->write(kAcknowledgement);
            socket->flush();
            socket->disconnectFromServer();
            emit launched(*urls);
        });
    }
}

bool SingleInstance::forward(const QStringList& urls, int timeoutMs) const {
    QElapsedTimer elapsed;
    elapsed.start();
    QLocalSocket socket;
    // The running instance may still be starting and not listen yet.
    while (true) {
        socket.connectToServer(socketPath(folder_));
        if (socket.waitForConnected(timeoutMs)) break;
        if (elapsed.elapsed() >= timeoutMs) return false;
        // A missing or refusing socket fails at once, so the pause keeps the retries from
        // spinning.
        QThread::msleep(50);
    }
    // Never below 1, because Qt takes a negative timeout as waiting without end.
    const auto remaining = [&] { return std::max<int>(1, timeoutMs - static_cast<int>(elapsed.elapsed())); };
    socket.write(encodeLaunch(urls));
    if (!socket.waitForBytesWritten(remaining())) return false;
    QByteArray reply;
    // The reply may come in pieces, so reading goes on to the newline or until a wait fails.
    while (!reply.endsWith('\n')) {
        // The answer may arrive together with the server closing the connection.
        const bool more = socket.waitForReadyRead(remaining());
        reply += socket.readAll();
        if (!more) break;
    }
    // A cut or different reply counts as not received, even though the message was written.
    return reply == kAcknowledgement;
}
