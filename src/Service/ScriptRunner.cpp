/*
 * Runs a plugin's script with the interpreter the plugin names and decodes what it prints.
 * WPlugin::run turns the name into an Interpreter, runScript checks the entry and builds the
 * arguments, and runnerFor picks the function that launches a child process or calls the
 * JavaScript engine. That engine is plugged in through setJavaScriptRunner, which must come before
 * the first JavaScript run. Failures found on the way are returned as error sequences, like those
 * of the run itself.
 */
#include "Service/ScriptRunner.h"

#include <algorithm>
#include <mutex>

#include "DataModel/WPlugin.h"
#include "Plugin/PluginSandbox.h"
#include "Service/ScriptProcess.h"
#include "Util/Log.h"

namespace ScriptRunner {

namespace {

const QString kArgsEmpty = QStringLiteral("args is empty?");

// The mutex guards the runner, which may be set on one thread while another starts a script.
struct InstalledJavaScriptRunner {
    std::mutex mutex;
    JavaScriptRunner runner;
};

// A local static is made at first use, so the order in which other files' globals are set up does
// not matter.
InstalledJavaScriptRunner& installedJavaScriptRunner() {
    static InstalledJavaScriptRunner installed;
    return installed;
}

// The path table's program for the interpreter, or why it cannot run.
std::optional<QString> binPath(Interpreter interpreter) {
    // An interpreter missing from the table and one with an empty path both read as an empty text,
    // and both give nothing.
    const QString path = bins().value(caseName(interpreter));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

Run missingInterpreter(Interpreter interpreter) {
    return Run::error(VxError::app(QStringLiteral("No ") + caseName(interpreter) +
                                   QStringLiteral(" interpreter found on this system.")));
}

}  // namespace

Run shell(const QStringList& args, const std::optional<QString>& cwd, const QString& identifier, double timeout) {
    if (args.isEmpty()) return Run::error(VxError::app(kArgsEmpty));
    // bash takes the text after -c as a command line, so the first argument may be a path or a
    // whole command; those after it become $0, $1 and so on.
    return launchTask(QStringLiteral("/bin/bash"), QStringList{QStringLiteral("-c")} + args, cwd, identifier, timeout);
}

Run python(const QStringList& args, const std::optional<QString>& cwd, const QString& identifier) {
    if (args.isEmpty()) return Run::error(VxError::app(kArgsEmpty));
    const auto path = binPath(Interpreter::python);
    if (!path) return missingInterpreter(Interpreter::python);
    // -B keeps Python from writing .pyc files, so a run leaves no __pycache__ in the plugin's
    // folder.
    return launchTask(*path, QStringList{QStringLiteral("-B")} + args, cwd, identifier);
}

Run runWithInterpreter(Interpreter interpreter, const QStringList& args, const std::optional<QString>& cwd,
                       const QString& identifier) {
    // Refused before the path table is asked, so the message names the real reason and not a
    // missing interpreter.
    if (interpreter == Interpreter::osascript)
        return Run::error(VxError::app(QStringLiteral("AppleScript is not available on Linux.")));
    const auto path = binPath(interpreter);
    if (!path) return missingInterpreter(interpreter);
    return launchTask(*path, args, cwd, identifier);
}

Run bin(const QStringList& args, const std::optional<QString>& cwd, const QString& identifier) {
    if (args.isEmpty()) return Run::error(VxError::app(kArgsEmpty));
    // The other runners can do without a folder, but here the program's path is built from it.
    if (!cwd)
        return Run::error(
            VxError::app(QStringLiteral("No plugin folder to run ") + args.first() + QStringLiteral(" in.")));
    return launchTask(*cwd + QLatin1Char('/') + args.first(), {}, cwd, identifier);
}

void setJavaScriptRunner(JavaScriptRunner runner) {
    std::lock_guard lock(installedJavaScriptRunner().mutex);
    installedJavaScriptRunner().runner = std::move(runner);
}

Run javaScript(const QStringList& args, const QString& cwd, const QString& identifier, bool keepAlive) {
    JavaScriptRunner runner;
    {
        std::lock_guard lock(installedJavaScriptRunner().mutex);
        // The runner is copied under the lock and called without it, so a script never holds the
        // mutex while it runs. Setting another runner later does not affect a sequence already
        // made.
        runner = installedJavaScriptRunner().runner;
    }
    if (!runner) return Run::error(VxError::app(QStringLiteral("No script engine to run JavaScript.")));
    // Deferred, so the engine is made and the script evaluated only on subscription.
    return rx::Observable<rx::Unit>::just({}).flatMap(
        [=](const rx::Unit&) { return runner(args, cwd, identifier, keepAlive); });
}

namespace {

Run runnerFor(Interpreter interpreter, const QStringList& args, const QString& cwd, const QString& identifier,
              bool keepAlive) {
    // There is no default, so compilers can warn when a new interpreter has no case. The return
    // after the switch catches a value that is none of the enumerators.
    switch (interpreter) {
        case Interpreter::ruby:
        case Interpreter::osascript: return runWithInterpreter(interpreter, args, cwd, identifier);
        case Interpreter::python: return python(args, cwd, identifier);
        // The 0 means that a plugin's shell script runs without a time limit.
        case Interpreter::shell: return shell(args, cwd, identifier, 0);
        case Interpreter::bin: return bin(args, cwd, identifier);
        case Interpreter::javascript: return javaScript(args, cwd, identifier, keepAlive);
    }
    return Run::error(VxError::unknown());
}

}  // namespace

// Whether the entry script lies outside the plugin folder (links followed): an
// absolute path elsewhere, a ".." path or a link out. A shell plugin's script
// may instead be a command line (it holds spaces), which names no file to check.
// JavaScript entries are checked by the engine.
bool entryLeavesFolder(Interpreter interpreter, const QString& script, const QString& cwd) {
    if (interpreter == Interpreter::javascript) return false;
    // "date -u" holds a space and passes as a command line, while "run.sh" goes on to the folder
    // check.
    if (interpreter == Interpreter::shell &&
        std::any_of(script.begin(), script.end(), [](QChar c) { return c.isSpace(); }))
        return false;
    return !PluginSandbox::resolve(script, cwd);
}

rx::Observable<Output> runScript(Interpreter interpreter, const QString& script, const QString& cwd,
                                 const QStringList& arguments, const QString& identifier, bool keepAlive) {
    pluginInfo(QStringLiteral("Run script: ") + script, identifier);
    // Checked before anything is launched, so a refused entry starts no process.
    if (entryLeavesFolder(interpreter, script, cwd)) {
        pluginError(QStringLiteral("The entry script is outside the plugin folder: ") + script, identifier);
        return rx::Observable<Output>::error(VxError::app(QStringLiteral("Invalid file path or outside sandbox.")));
    }
    // The script must come first, because the runners take the first entry as what to run. Empty
    // arguments are dropped and later ones move up: "a", "", "b" arrive as "a", "b".
    QStringList args{script};
    for (const QString& argument : arguments) {
        if (!argument.isEmpty()) args.append(argument);
    }
    pluginVerbose(QStringLiteral("cmd: ") + caseName(interpreter) + QLatin1Char(' ') + script, identifier);
    // Only a delivered text is decoded; an error from the runner passes by flatMap unchanged.
    return runnerFor(interpreter, args, cwd, identifier, keepAlive)
        .flatMap([identifier](const std::optional<QString>& text) { return decodeScriptResult(text, identifier); });
}

}  // namespace ScriptRunner

rx::Observable<Output> WPlugin::run(const QStringList& arguments) const {
    // The plugin stores its interpreter as text; a name that matches no case fails here, before
    // the script is looked at.
    const auto kind = enumFromCaseName<Interpreter>(interpreter);
    if (!kind)
        return rx::Observable<Output>::error(VxError::app(QStringLiteral("Unknown interpreter: ") + interpreter));
    return ScriptRunner::runScript(*kind, script, folder, arguments, identifier, keepAlive);
}
