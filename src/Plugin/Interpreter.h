#pragma once
// What runs a plugin's entry script. Names are matched exactly, case included.
#include <QHash>
#include <QString>
#include <optional>

#include "Util/EnumNaming.h"
#include "Util/Rx/Observable.h"

enum class Interpreter { ruby, python, shell, osascript, bin, javascript };

template <>
struct EnumCases<Interpreter> {
    static constexpr std::array table{
        std::pair{Interpreter::ruby, std::string_view("ruby")},
        std::pair{Interpreter::python, std::string_view("python")},
        std::pair{Interpreter::shell, std::string_view("shell")},
        std::pair{Interpreter::osascript, std::string_view("osascript")},
        std::pair{Interpreter::bin, std::string_view("bin")},
        std::pair{Interpreter::javascript, std::string_view("javascript")},
    };
};

// The interpreter that the script's file extension stands for ("rb", "py", "sh",
// "scpt", "js"). Any other extension, or none, logs an error and gives nothing.
std::optional<Interpreter> forScript(const QString& path);

// The programs behind the interpreters that run from the path table ("ruby",
// "python"), keyed by interpreter name. Filled once by loadBins() before any
// plugin runs, read-only afterwards; an interpreter that was not found has no key.
QHash<QString, QString> bins();

// Locates the interpreters on PATH ("python" falls back to "python3"). A
// lookup that finds nothing leaves that interpreter out; the sequence never
// fails. A second call keeps the table and only logs "Don't load bins twice.".
rx::Observable<rx::Unit> loadBins();
