/*
 * Runs a program as a child process and delivers its standard output as one text, or an error. The
 * work sits in the callback given to create() and blocks the thread it runs on until the child has
 * ended. The child gets its own session and a nearly empty environment, and its process group
 * stays listed in ChildProcesses while it is waited for. Once it ends, both output streams are
 * decoded, and which of them holds text decides between a value and an error.
 */
#include "Plugin/ScriptProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <climits>
#include <csignal>
#include <locale.h>
#include <unistd.h>

#include "Plugin/ChildProcesses.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

// A default-constructed environment is empty, so LC_ALL is the one variable set for the child; the
// application's own, such as HOME, are not passed on.
QProcessEnvironment childEnvironment() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LC_ALL"), ScriptRunner::childLocale());
    return environment;
}

// Nothing when the bytes are not valid UTF-8.
std::optional<QString> decodeUTF8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input. The error state is known only after the conversion to QString.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// 2.5 gives 2500. Converting a double beyond int's range is undefined, so 3000000 seconds is held
// at INT_MAX instead.
int milliseconds(double seconds) {
    const double value = seconds * 1000.0;
    return value >= double(INT_MAX) ? INT_MAX : int(value);
}

// Lists the child's group with its plugin while the child runs, so the plugin's
// end (or the application's) can end it.
class ListedChild {
public:
    ListedChild(const QString& identifier, pid_t group) : identifier_(identifier), group_(group) {
        ChildProcesses::shared().add(identifier_, group_);
    }
    ~ListedChild() { ChildProcesses::shared().remove(identifier_, group_); }
    // A copy's destructor would take the group off the list while the child still runs.
    ListedChild(const ListedChild&) = delete;
    ListedChild& operator=(const ListedChild&) = delete;

private:
    QString identifier_;
    pid_t group_;
};

// The clock starts before the process is set up, so the figure includes launching the child as
// well as waiting for it.
void logCost(const QElapsedTimer& clock, const QString& launchPath, const QString& identifier) {
    pluginVerbose(QStringLiteral("Cost: ") + QString::number(clock.elapsed()) + QStringLiteral("ms for ") + launchPath,
                  identifier);
}

}  // namespace

namespace ScriptRunner {

QString childLocale() {
    // Probed once, on the first call. newlocale() fails when the system lacks the locale; the
    // probe only tests that and leaves the application's own locale unchanged.
    static const QString locale = [] {
        locale_t probe = newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t(nullptr));
        if (probe == locale_t(nullptr)) return QStringLiteral("C.UTF-8");
        freelocale(probe);
        return QStringLiteral("en_US.UTF-8");
    }();
    return locale;
}

// A timeout of zero or less waits without limit. The callback captures its arguments by value,
// since it can run after this call has returned.
rx::Observable<std::optional<QString>> launchTask(const QString& launchPath, const QStringList& args,
                                                  const std::optional<QString>& cwd, const QString& identifier,
                                                  double timeout) {
    // Arguments and output stay out of the log: they may carry what the user typed or secrets.
    pluginVerbose(QStringLiteral("launchPath: ") + launchPath, identifier);
    return rx::Observable<std::optional<QString>>::create([=](rx::EmitterPtr<std::optional<QString>> emitter) {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        // A cwd that is no directory is reported but does not stop the run: the child then starts
        // in the application's working directory.
        if (cwd) {
            if (QFileInfo(*cwd).isDir()) {
                process.setWorkingDirectory(*cwd);
            } else {
                logError(QStringLiteral("cwd is not exists."));
                trackEvent(VxEvent::errExecuteCWDNotExists);
            }
        }
        process.setProcessEnvironment(childEnvironment());
        process.setProgram(launchPath);
        process.setArguments(args);
        // A script that reads its input meets the end at once instead of waiting for it.
        process.setStandardInputFile(QProcess::nullDevice());
        // Its own process group, so a time-out reaches whatever the script started.
        process.setChildProcessModifier([] { ::setsid(); });
        process.start();
        if (!process.waitForStarted(-1)) {
            emitter->onError(VxError::app(QStringLiteral("Can't start ") + launchPath + QStringLiteral(": ") +
                                          process.errorString()));
            return rx::Disposable();
        }
        // setsid() makes the child the leader of a new group, so its process id is also the
        // group's id; kill() takes it negated to reach the whole group.
        const auto group = pid_t(process.processId());
        // Declared after the process, so each return below takes the group off the list before the
        // QProcess is destroyed.
        const ListedChild listed(identifier, group);

        // Waiting reads both pipes as data arrives.
        if (!process.waitForFinished(timeout > 0 ? milliseconds(timeout) : -1) &&
            process.state() != QProcess::NotRunning) {
            ::kill(-group, SIGKILL);
            // Collects the killed child, so the QProcess is not destroyed while its process still
            // runs.
            process.waitForFinished(-1);
            logDebug(QStringLiteral("Terminated: uncaughtSignal"));
            logCost(clock, launchPath, identifier);
            emitter->onError(VxError::script(kTaskTimeout));
            return rx::Disposable();
        }
        logDebug(QStringLiteral("Terminated: ") + (process.exitStatus() == QProcess::CrashExit
                                                        ? QStringLiteral("uncaughtSignal")
                                                        : QStringLiteral("exit")));

        // Bytes that are not valid UTF-8 count as no output, which can turn the result below into
        // an error.
        const QString output = decodeUTF8(process.readAllStandardOutput()).value_or(QString());
        const QString errorText = decodeUTF8(process.readAllStandardError()).value_or(QString());
        logCost(clock, launchPath, identifier);
        // The exit code takes no part. Output "a" with error text "b" delivers "a"; error text
        // alone fails; two empty streams deliver an empty text.
        if (!errorText.isEmpty() && output.isEmpty()) {
            logError(QStringLiteral("Error: the script wrote only to standard error."));
            emitter->onError(VxError::script(errorText));
            return rx::Disposable();
        }
        emitter->onNext(output);
        emitter->onCompleted();
        // The child has ended by now, so there is nothing left to cancel.
        return rx::Disposable();
    });
}

}  // namespace ScriptRunner
