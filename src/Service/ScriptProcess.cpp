/*
 * Starts a script as a child process and turns the way it ended into the events of a sequence.
 * launchTask prepares the launch on subscription and returns; when the child is done, deliver
 * picks one error, or one value and completion. The runner's own failures carry fixed texts, by
 * which childStandardErrorSize tells them from errors that carry the script's words.
 */
#include "Service/ScriptProcess.h"

#include <locale.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <climits>

#include "Platform/ChildRun.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

// Built from an empty environment, not the system's, so the application's own variables, PATH
// among them, are not passed on.
QProcessEnvironment childEnvironment() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LC_ALL"), ScriptRunner::childLocale());
    return environment;
}

// Nothing when the bytes are not valid UTF-8.
std::optional<QString> decodeUTF8(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

int milliseconds(double seconds) {
    const double value = seconds * 1000.0;
    // Converting a double beyond int's range is undefined, hence the cap: 3,000,000 s would be
    // 3,000,000,000 ms and gives INT_MAX. Fractions are cut off, so 0.0004 s gives 0.
    return value >= double(INT_MAX) ? INT_MAX : int(value);
}

void logCost(const QElapsedTimer& clock, const QString& launchPath, const QString& identifier) {
    pluginVerbose(QStringLiteral("Cost: ") + QString::number(clock.elapsed()) + QStringLiteral("ms for ") + launchPath,
                  identifier);
}

// Turns how the child ended into the run's events.
void deliver(const ChildOutcome& outcome, const QString& launchPath, const QString& identifier,
             const QElapsedTimer& clock, const rx::EmitterPtr<std::optional<QString>>& emitter) {
    using End = ChildOutcome::End;
    if (outcome.end == End::failedToStart) {
        emitter->onError(
            VxError::app(QStringLiteral("Can't start ") + launchPath + QStringLiteral(": ") + outcome.startError));
        return;
    }
    // Every end but a plain exit is logged as a signal, a time-out and too much output included.
    const bool bySignal = outcome.end != End::exited;
    logDebug(QStringLiteral("Terminated: ") + (bySignal ? QStringLiteral("uncaughtSignal") : QStringLiteral("exit")));
    logCost(clock, launchPath, identifier);
    if (outcome.end == End::timedOut) {
        emitter->onError(VxError::script(ScriptRunner::kTaskTimeout));
        return;
    }
    if (outcome.end == End::outputOverLimit) {
        pluginError(ScriptRunner::kOutputTooLarge, identifier);
        emitter->onError(VxError::script(ScriptRunner::kOutputTooLarge));
        return;
    }
    // Bytes that are not UTF-8 count as empty from here on, so undecodable output beside readable
    // error text takes the error branch below.
    const QString output = decodeUTF8(outcome.standardOutput).value_or(QString());
    const QString errorText = decodeUTF8(outcome.standardError).value_or(QString());
    // Error text matters only when there is no output: "ok" with a warning beside it still
    // delivers "ok".
    if (!errorText.isEmpty() && output.isEmpty()) {
        logError(QStringLiteral("Error: the script wrote only to standard error."));
        emitter->onError(VxError::script(errorText));
        return;
    }
    emitter->onNext(output);
    emitter->onCompleted();
}

}  // namespace

namespace ScriptRunner {

std::optional<qsizetype> childStandardErrorSize(const VxError& error) {
    // The kind alone does not decide, because the time-out and the output limit are script errors
    // too; their exact texts set them apart.
    if (error.kind() != VxError::Kind::script || error.message() == kTaskTimeout ||
        error.message() == kOutputTooLarge) {
        return std::nullopt;
    }
    // Counted in UTF-8 bytes, not QString units: "é" is one unit but two bytes.
    return error.message().toUtf8().size();
}

QString childLocale() {
    static const QString locale = [] {
        // newlocale only tries whether the locale can be loaded and leaves the process's own
        // unchanged. The static runs this probe once.
        locale_t probe = newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t(nullptr));
        if (probe == locale_t(nullptr)) return QStringLiteral("C.UTF-8");
        freelocale(probe);
        return QStringLiteral("en_US.UTF-8");
    }();
    return locale;
}

rx::Observable<std::optional<QString>> launchTask(const QString& launchPath, const QStringList& args,
                                                  const std::optional<QString>& cwd, const QString& identifier,
                                                  double timeout) {
    // Arguments and output stay out of the log: they may carry what the user typed or secrets.
    pluginVerbose(QStringLiteral("launchPath: ") + launchPath, identifier);
    // Captured by value, since this body runs on subscription, after launchTask's arguments may be
    // gone.
    return rx::Observable<std::optional<QString>>::create([=](rx::EmitterPtr<std::optional<QString>> emitter) {
        QElapsedTimer clock;
        clock.start();
        // A time-out of 0 stands for none, so a positive one is raised to at least 1 ms: 0.0004 s
        // becomes 1, 2.5 s becomes 2500.
        ChildLaunch launch{.program = launchPath,
                           .arguments = args,
                           .environment = childEnvironment(),
                           .identifier = identifier,
                           .timeoutMs = timeout > 0 ? std::max(1, milliseconds(timeout)) : 0};
        if (cwd) {
            // A missing folder is logged and counted but does not stop the run; the working
            // directory is just left unset.
            if (QFileInfo(*cwd).isDir()) {
                launch.workingDirectory = *cwd;
            } else {
                logError(QStringLiteral("cwd is not exists."));
                trackEvent(VxEvent::errExecuteCWDNotExists);
            }
        }
        ChildRun::start(std::move(launch),
                        [=](const ChildOutcome& outcome) { deliver(outcome, launchPath, identifier, clock, emitter); });
        // Nothing here is tied to the child, so disposing the subscription does not end it.
        return rx::Disposable();
    });
}

}  // namespace ScriptRunner
