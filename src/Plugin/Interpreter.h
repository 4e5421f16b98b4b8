#pragma once
// What runs a plugin's entry script. Names are matched exactly, case included.
#include <QString>
#include <optional>

#include "Util/EnumNaming.h"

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
