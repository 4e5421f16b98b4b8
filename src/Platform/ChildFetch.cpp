/*
 * Both sides of a download done in a child process, joined by a small text protocol on standard
 * output. The parent runs the program through ChildRun, blocks until the outcome arrives and turns
 * it into a FetchResult; the child fetches and writes a first line that says whether a body or a
 * reason follows.
 */
#include "Platform/ChildFetch.h"

#include <future>

#include "Platform/ChildRun.h"

namespace {

// The outcome's first line: "ok" and the body after it, or "error" and the reason.
const QByteArray kSuccess = QByteArrayLiteral("ok\n");
const QByteArray kFailure = QByteArrayLiteral("error ");
// Room for the first line besides the body.
constexpr qint64 kHeaderBytes = 4096;

FetchResult failure(const QString& reason) { return {{}, reason}; }

FetchResult readOutcome(const QByteArray& output, qint64 maxBytes) {
    if (output.startsWith(kSuccess)) {
        // The run's limit leaves room for the header, so a body slightly too long still arrives:
        // with maxBytes 1000, a 1001-byte body makes 1004 bytes, under the limit of 5096, and is
        // refused here.
        if (output.size() - kSuccess.size() > maxBytes) return failure(QStringLiteral("The document is too large."));
        return {output.mid(kSuccess.size()), std::nullopt};
    }
    if (output.startsWith(kFailure)) {
        const QByteArray reason = output.mid(kFailure.size(), kHeaderBytes);
        return failure(QString::fromUtf8(reason.left(reason.indexOf('\n'))));
    }
    return failure(QStringLiteral("The download ended without an answer."));
}

}  // namespace

FetchResult fetchInChildProcess(const QString& program, const QUrl& url, qint64 maxBytes, int timeoutMs) {
    ChildLaunch launch{.program = program,
                       .arguments = {QString::fromLatin1(kChildFetchArgument), url.toString(QUrl::FullyEncoded)},
                       .environment = QProcessEnvironment::systemEnvironment(),
                       .timeoutMs = timeoutMs,
                       .outputLimit = maxBytes + kHeaderBytes,
                       .forwardErrors = true,
                       // A child whose parent is gone has nobody to answer.
                       .endsWithParent = true};
    // The callback refers to this local, so the function must not return before it has run. It
    // normally runs on the children's thread; calling this function there would block forever.
    std::promise<ChildOutcome> ended;
    ChildRun::start(std::move(launch), [&ended](ChildOutcome outcome) { ended.set_value(std::move(outcome)); });
    const ChildOutcome outcome = ended.get_future().get();
    switch (outcome.end) {
        case ChildOutcome::End::failedToStart: return failure(QStringLiteral("The download could not start."));
        case ChildOutcome::End::timedOut: return failure(QStringLiteral("The server did not answer in time."));
        case ChildOutcome::End::outputOverLimit: return failure(QStringLiteral("The document is too large."));
        // A child that reports an error exits with 1 and lands here too; its first line holds the
        // reason.
        default: return readOutcome(outcome.standardOutput, maxBytes);
    }
}

int answerChildFetch(const QUrl& url, const std::function<FetchResult(const QUrl&)>& fetch, QIODevice& output) {
    const FetchResult fetched = fetch(url);
    if (fetched.error) {
        QString reason = *fetched.error;
        // The parent cuts the reason at the first newline, so newlines inside it become spaces.
        output.write(kFailure + reason.replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n');
        return 1;
    }
    output.write(kSuccess);
    output.write(fetched.body);
    return 0;
}
