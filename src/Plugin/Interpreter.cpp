/*
 * Picks an interpreter from a script's file extension, and separately keeps one process-wide table
 * from interpreter name to program path. forScript() works from its own constant map and never
 * touches that table. The lambda in loadBins() fills the table from candidatePrograms(), and
 * bins() hands out a copy of it; both hold the table's mutex meanwhile.
 */
#include "Plugin/Interpreter.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

#include "Util/Log.h"

std::optional<Interpreter> forScript(const QString& path) {
    static const QHash<QString, Interpreter> interpreterByExtension{
        {QStringLiteral("rb"), Interpreter::ruby},       {QStringLiteral("py"), Interpreter::python},
        {QStringLiteral("sh"), Interpreter::shell},      {QStringLiteral("scpt"), Interpreter::osascript},
        {QStringLiteral("js"), Interpreter::javascript},
    };
    // suffix() is the text after the last dot, so "tool.v2.py" gives "py" and "run" gives an empty
    // text, which no entry matches.
    const QString extension = QFileInfo(path).suffix();
    const auto found = interpreterByExtension.constFind(extension);
    if (found != interpreterByExtension.constEnd()) return *found;
    logError(QStringLiteral("Can't find default interpreter for ") + extension +
             QStringLiteral(", please specify one in the config file."));
    return std::nullopt;
}

namespace {

struct PathTable {
    std::mutex mutex;
    QHash<QString, QString> paths;
};

PathTable& pathTable() {
    static PathTable table;
    return table;
}

// The program names tried for each interpreter that runs from the path table,
// first found wins. The shell runs /bin/bash and a bin plugin its own file;
// there is no AppleScript on this system.
const std::array<std::pair<Interpreter, QStringList>, 2>& candidatePrograms() {
    static const std::array<std::pair<Interpreter, QStringList>, 2> programs{{
        {Interpreter::ruby, {QStringLiteral("ruby")}},
        {Interpreter::python, {QStringLiteral("python"), QStringLiteral("python3")}},
    }};
    return programs;
}

}  // namespace

QHash<QString, QString> bins() {
    // The returned copy is made before the lock is released, so a caller never reads the hash
    // while loadBins() inserts into it.
    std::lock_guard lock(pathTable().mutex);
    return pathTable().paths;
}

rx::Observable<rx::Unit> loadBins() {
    return rx::Observable<rx::Unit>::create([](rx::EmitterPtr<rx::Unit> emitter) {
        {
            PathTable& table = pathTable();
            std::lock_guard lock(table.mutex);
            // The test is whether the table holds anything, not whether a search ran: after a
            // search that found no program at all, another one looks again.
            if (!table.paths.isEmpty()) {
                logError(QStringLiteral("Don't load bins twice."));
            } else {
                for (const auto& [interpreter, programs] : candidatePrograms()) {
                    for (const QString& program : programs) {
                        const QString path = QStandardPaths::findExecutable(program);
                        if (path.isEmpty()) continue;
                        table.paths.insert(caseName(interpreter), path);
                        // Without this stop a later name would overwrite the earlier hit: with
                        // both installed, "python" would end up pointing at python3.
                        break;
                    }
                    if (!table.paths.contains(caseName(interpreter)))
                        logInfo(QStringLiteral("No interpreter found for ") + caseName(interpreter));
                }
            }
        }
        // Sent after the block above has released the mutex, so a subscriber may call bins() from
        // here; the mutex is not recursive and would otherwise deadlock.
        emitter->onNext({});
        emitter->onCompleted();
        return rx::Disposable();
    });
}
