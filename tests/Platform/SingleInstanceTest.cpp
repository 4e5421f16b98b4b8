/*
 * Checks that one running instance owns a private folder with a lock and a socket, and that a
 * later start hands its URLs over and leaves. The first instance calls acquire() and then
 * listen(), after which launched is emitted for each valid message. The other tests cover broken
 * messages, the remains of a crashed process, and folders that are open to others or reached
 * through a link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include "Platform/SingleInstance.h"

namespace {

// The member order matters: folder is built from root and instance from folder. They are destroyed
// in reverse, so the instance lets go of its files before the directory is removed.
struct Running {
    QTemporaryDir root;
    QString folder = root.path() + QStringLiteral("/instance");
    SingleInstance instance{folder};
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    // lstat looks at the path itself and does not follow a link. If it fails, the zeroed struct
    // gives mode 0, which matches no expected value.
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The blocking client runs off the main thread so the server can answer.
bool forwardInBackground(const QString& folder, const QStringList& urls, QSignalSpy& spy) {
    // The thread gets its own copies and its own SingleInstance, so it shares no object with the
    // main thread.
    QFuture<bool> sent = QtConcurrent::run([folder, urls] { return SingleInstance(folder).forward(urls, 3000); });
    // Waiting here runs the event loop in which the first instance accepts and answers the client.
    spy.wait(3000);
    // result() blocks until the thread is done, and a blocked main thread could not serve the
    // client. So the loop keeps running until the future has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent.isFinished(); }, 3000));
    return sent.result();
}

}  // namespace

TEST(SingleInstance, SecondLaunchHandsItsUrlsToTheFirst) {
    Running first;
    ASSERT_EQ(first.instance.acquire(), SingleInstance::Role::primary);
    ASSERT_TRUE(first.instance.listen());
    // Only the owner may enter the folder or use the socket.
    EXPECT_EQ(modeOf(first.folder), 0700u);
    EXPECT_EQ(modeOf(first.folder + "/instance.sock"), 0600u);

    SingleInstance second(first.folder);
    EXPECT_EQ(second.acquire(), SingleInstance::Role::secondary);

    QSignalSpy spy(&first.instance, &SingleInstance::launched);
    // Passed on as written, host case included.
    const QStringList urls{"tavo://copyDebugInfo", "file:///tmp/a%20b.tavoplugin"};
    EXPECT_TRUE(forwardInBackground(first.folder, urls, spy));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), urls);

    // A plain second start is a reopen: no URLs.
    QSignalSpy reopen(&first.instance, &SingleInstance::launched);
    EXPECT_TRUE(forwardInBackground(first.folder, {}, reopen));
    ASSERT_EQ(reopen.count(), 1);
    EXPECT_TRUE(reopen.at(0).at(0).toStringList().isEmpty());
}

TEST(SingleInstance, MalformedOrOversizedMessagesAreDropped) {
    Running first;
    ASSERT_EQ(first.instance.acquire(), SingleInstance::Role::primary);
    ASSERT_TRUE(first.instance.listen());
    QSignalSpy spy(&first.instance, &SingleInstance::launched);
    // The three cases are text that is no JSON, JSON with the wrong type for urls, and 71680 bytes
    // without a newline, which must not be collected without end.
    for (const QByteArray& message :
         {QByteArray("not json\n"), QByteArray("{\"urls\": 3}\n"), QByteArray(70 * 1024, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(first.folder + "/instance.sock");
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        // The server hanging up is the visible sign that it has dealt with the message, so the
        // count below is not read too early.
        EXPECT_TRUE(closed.wait(3000)) << message.left(20).constData();
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST(SingleInstance, LockAndSocketOfAFinishedProcessAreTakenOver) {
    Running left;
    ASSERT_TRUE(QDir().mkpath(left.folder));
    // A crashed instance leaves its lock (naming a process that is gone) and its socket file.
    QProcess finished;
    finished.start("true");
    // The id has to be read now, since QProcess reports 0 once the process has ended.
    const qint64 pid = finished.processId();
    finished.waitForFinished();
    QFile lock(left.folder + "/instance.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lines are process id, application name and host name, as QLockFile writes them. This
    // machine's name matters, because a process id says nothing about another host.
    lock.write(QByteArray::number(pid) + "\ntavo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    // Opening for writing creates a plain file at the socket's path, so listen() has to clear it
    // away before it can bind there.
    QFile(left.folder + "/instance.sock").open(QIODevice::WriteOnly);

    EXPECT_EQ(left.instance.acquire(), SingleInstance::Role::primary);
    EXPECT_TRUE(left.instance.listen());
}

TEST(SingleInstance, FolderOpenToOthersIsMadePrivateAndForeignPathsRefused) {
    QTemporaryDir root;
    const QString folder = root.path() + "/open";
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    // mkdir applies the umask, and with 022 the folder would get only 0755, so the mode is set
    // again.
    chmod(QFile::encodeName(folder).constData(), 0777);
    SingleInstance instance(folder);
    EXPECT_EQ(instance.acquire(), SingleInstance::Role::primary);
    EXPECT_EQ(modeOf(folder), 0700u);

    const QString link = root.path() + "/link";
    ASSERT_TRUE(QFile::link(folder, link));
    // The link leads to a folder that was just accepted, so it is refused for being a link and not
    // for its target.
    EXPECT_EQ(SingleInstance(link).acquire(), SingleInstance::Role::unavailable);
    // Without a folder there is nobody to answer, so forwarding has to report failure.
    EXPECT_FALSE(SingleInstance(root.path() + "/nobody").forward({}, 200));
}
