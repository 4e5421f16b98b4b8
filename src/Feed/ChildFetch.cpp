#include "Feed/ChildFetch.h"

#include <sys/prctl.h>

#include <unistd.h>
#include <QDeadlineTimer>
#include <QProcess>

#include <csignal>

#include "Plugin/ChildProcesses.h"

namespace {

// The outcome's first line: "ok" and the body after it, or "error" and the reason.
const QByteArray kSuccess = QByteArrayLiteral("ok\n");
const QByteArray kFailure = QByteArrayLiteral("error ");
// Room for the first line besides the body.
constexpr qint64 kHeaderBytes = 4096;

FetchResult failure(const QString& reason) { return {{}, reason}; }

FetchResult readOutcome(const QByteArray& output, qint64 maxBytes) {
    if (output.startsWith(kSuccess)) {
        if (output.size() - kSuccess.size() > maxBytes) return failure(QStringLiteral("The document is too large."));
        return {output.mid(kSuccess.size()), std::nullopt};
    }
    if (output.startsWith(kFailure)) {
        const QByteArray reason = output.mid(kFailure.size(), kHeaderBytes);
        return failure(QString::fromUtf8(reason.left(reason.indexOf('\n'))));
    }
    return failure(QStringLiteral("The download ended without an answer."));
}

void endGroup(QProcess& child) {
    ChildProcesses::killGroup(pid_t(child.processId()));
    child.waitForFinished();
}

}  // namespace

FetchResult fetchInChildProcess(const QString& program, const QUrl& url, qint64 maxBytes, int timeoutMs) {
    QProcess child;
    child.setProgram(program);
    child.setArguments({QString::fromLatin1(kChildFetchArgument), url.toString(QUrl::FullyEncoded)});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A child whose parent is gone has nobody to answer. It leads a group of its own, so
    // giving up on it also ends whatever it started, which could hold its output open.
    child.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(timeoutMs)) return failure(QStringLiteral("The download could not start."));

    QByteArray output;
    QDeadlineTimer deadline(timeoutMs);
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (child.bytesAvailable() == 0 && !child.waitForReadyRead(int(deadline.remainingTime()))) {
            if (child.state() == QProcess::NotRunning) break;
            endGroup(child);
            return failure(QStringLiteral("The server did not answer in time."));
        }
        output += child.readAll();
        if (output.size() > maxBytes + kHeaderBytes) {
            endGroup(child);
            return failure(QStringLiteral("The document is too large."));
        }
    }
    child.waitForFinished(int(deadline.remainingTime()));
    return readOutcome(output, maxBytes);
}

int answerChildFetch(const QUrl& url, const std::function<FetchResult(const QUrl&)>& fetch, QIODevice& output) {
    const FetchResult fetched = fetch(url);
    if (fetched.error) {
        QString reason = *fetched.error;
        output.write(kFailure + reason.replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n');
        return 1;
    }
    output.write(kSuccess);
    output.write(fetched.body);
    return 0;
}
