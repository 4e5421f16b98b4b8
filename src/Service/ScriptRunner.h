#pragma once
// Starting a plugin's entry script: JavaScript in a script engine of its own,
// every other interpreter as a child process (Service/ScriptProcess.h) whose
// standard output is the run's result. Every runner is cold: nothing starts
// until it is subscribed and each subscription starts anew. A child-process
// run only starts its child on the subscribing thread; its result arrives later
// on the children's thread, so a run holds no worker while its child runs.
// A run whose interpreter was not found on PATH (Plugin/Interpreter.h) fails
// with "No <name> interpreter found on this system.".
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "Plugin/Interpreter.h"
#include "Plugin/Output.h"
#include "Util/Rx/Observable.h"

namespace ScriptRunner {

using Run = rx::Observable<std::optional<QString>>;

// "/bin/bash -c args[0] args[1...]": args[0] is the command text, the rest its
// positional parameters. `timeout` in seconds, 0 or less for none.
Run shell(const QStringList& args, const std::optional<QString>& cwd, const QString& identifier, double timeout);
// The python of the path table with "-B", then args (the script first).
Run python(const QStringList& args, const std::optional<QString>& cwd, const QString& identifier);
// The interpreter of the path table with args; AppleScript is refused, this system has none.
Run runWithInterpreter(Interpreter interpreter, const QStringList& args, const std::optional<QString>& cwd,
                       const QString& identifier);
// The plugin's own program, `cwd`/args[0], without arguments.
Run bin(const QStringList& args, const std::optional<QString>& cwd, const QString& identifier);
// A script engine for the plugin, through the installed JavaScript runner.
Run javaScript(const QStringList& args, const QString& cwd, const QString& identifier, bool keepAlive);

// How JavaScript plugins start, installed by the plugin service
// (PluginService::installJavaScriptRunner). Without it a JavaScript run fails.
using JavaScriptRunner =
    std::function<Run(const QStringList& args, const QString& cwd, const QString& identifier, bool keepAlive)>;
void setJavaScriptRunner(JavaScriptRunner runner);

// Runs `script` in the plugin folder `cwd` with the interpreter's runner;
// empty arguments are dropped and the script goes first. Each text the runner
// delivers is decoded into an Output; a decoding failure ends the run.
rx::Observable<Output> runScript(Interpreter interpreter, const QString& script, const QString& cwd,
                                 const QStringList& arguments, const QString& identifier, bool keepAlive);

}  // namespace ScriptRunner
