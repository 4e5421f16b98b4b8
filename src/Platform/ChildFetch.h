#pragma once
// Fetches a document in a short-lived child process of this program, so the
// TLS stack and the reading of a server's answer never stay in the
// long-running process. The child is the program started with
// kChildFetchArgument and the address; it writes the outcome to its standard
// output and is ended with its parent. The child runs through ChildRun: giving
// up on it also ends whatever it started, which could hold its output open.
#include <QIODevice>
#include <QString>
#include <functional>

#include "Util/WebFetch.h"

inline constexpr const char* kChildFetchArgument = "--fetch-appcast";

// The parent's side: blocks the calling thread (the updater's own queue) until
// the child has answered, for at most `timeoutMs`. A body over `maxBytes`, a child that
// cannot start, fails or says nothing gives a failure.
FetchResult fetchInChildProcess(const QString& program, const QUrl& url, qint64 maxBytes, int timeoutMs);

// The child's side: fetches with `fetch` and writes the outcome to `output`;
// gives the exit code.
int answerChildFetch(const QUrl& url, const std::function<FetchResult(const QUrl&)>& fetch, QIODevice& output);
