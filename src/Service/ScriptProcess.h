#pragma once
// One run of a plugin script as a child process (Platform/ChildRun.h). The child
// gets a fixed environment (only LC_ALL), its own process group and no standard
// input; both output streams are read as the child writes them, so a child that
// fills one never blocks on it. Subscribing only starts the child: the run's
// events arrive later, on the children's thread, once the child has ended.
#include <QString>
#include <QStringList>
#include <optional>

#include "Util/Rx/Observable.h"
#include "Util/VxError.h"

namespace ScriptRunner {

// The error text of a run that outlived its time-out.
inline const QString kTaskTimeout = QStringLiteral("Task timeout. ");
// The error text of a run whose output passed ChildRun::kOutputLimit.
inline const QString kOutputTooLarge = QStringLiteral("Task output exceeded 16 MiB; the task was ended.");

// Runs `launchPath` with `args` in `cwd` (the application's own folder when
// absent or missing). Delivers the standard output (empty when it is not UTF-8)
// and completes; fails with VxError::script carrying the standard error when
// the child wrote only there, with VxError::script kTaskTimeout after `timeout`
// seconds (0 or less: none) once the child's whole process group is killed,
// with VxError::script kOutputTooLarge once its output passed the cap and its
// group is killed, and with VxError::app when the child cannot be started. `identifier` tags
// the log lines. The exit status is not consulted.
rx::Observable<std::optional<QString>> launchTask(const QString& launchPath, const QStringList& args,
                                                  const std::optional<QString>& cwd, const QString& identifier,
                                                  double timeout = 0);

// The size in bytes of what the child wrote to standard error, when `error` is the
// failure that carries it; nothing for the runner's own errors. Logs tell this size
// instead of the text, which may hold anything.
std::optional<qsizetype> childStandardErrorSize(const VxError& error);

// "LC_ALL=en_US.UTF-8", or "C.UTF-8" where that locale is not installed.
QString childLocale();

}  // namespace ScriptRunner
