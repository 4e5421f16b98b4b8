#pragma once
// The command of a desktop entry as a program and its arguments. The command
// line is split by its own quoting rules and never handed to a shell, so
// characters such as ";", "`" and "$(" stay literal arguments.
#include <QStringList>
#include <optional>

#include "Util/AppSearch/DesktopEntry.h"

// No files or URLs are passed: their field codes are dropped. None when the
// command line has an unclosed quote or holds no program.
std::optional<QStringList> execArguments(const DesktopEntry& entry);
