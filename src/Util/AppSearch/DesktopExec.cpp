/*
 * Turns the command string of a desktop entry into an argument list, splitting first and expanding
 * field codes second. Because of that order a name with spaces put in for %c stays one argument,
 * and quotes inside it have no effect. execArguments() runs both steps and handles the codes that
 * add or remove whole arguments itself.
 */
#include "Util/AppSearch/DesktopExec.h"

namespace {
// Splits at unquoted blanks; inside double quotes a backslash escapes " ` $ and \.
std::optional<QStringList> splitCommandLine(QStringView command) {
    QStringList arguments;
    QString current;
    // Kept apart from the text in current so that a pair of quotes with nothing between them still
    // yields an empty argument.
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (inQuotes) {
            // Before any other character the backslash is kept, as it is outside quotes.
            if (c == u'\\' && i + 1 < command.size() && QStringView(u"\"`$\\").contains(command[i + 1])) {
                current.append(command[++i]);
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current.append(c);
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument) arguments.append(std::exchange(current, {}));
            inArgument = false;
        } else {
            // A quote may open in the middle of an argument: --name="My App" gives the single
            // argument --name=My App.
            inQuotes = c == u'"';
            if (!inQuotes) current.append(c);
            inArgument = true;
        }
    }
    if (inQuotes) return std::nullopt;
    if (inArgument) arguments.append(current);
    return arguments;
}

// Matches only an argument that is a code by itself. In --file=%f the code is removed by
// expandedFieldCodes(), which leaves --file=.
bool isFileFieldCode(QStringView argument) {
    static const QStringList codes{"%f", "%F", "%u", "%U", "%d", "%D", "%n", "%N", "%v", "%m"};
    return codes.contains(argument);
}

// Expands %c (name), %k (entry file) and %% inside one argument; other codes vanish.
QString expandedFieldCodes(QStringView argument, const DesktopEntry& entry) {
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // A % at the end has no code after it and is kept.
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            result.append(argument[i]);
            continue;
        }
        switch (argument[++i].unicode()) {
            case '%': result.append(u'%'); break;
            case 'c': result.append(entry.name); break;
            case 'k': result.append(entry.path); break;
            default: break;
        }
    }
    return result;
}
}  // namespace

std::optional<QStringList> execArguments(const DesktopEntry& entry) {
    const auto split = splitCommandLine(entry.exec);
    if (!split) return std::nullopt;
    QStringList arguments;
    for (const QString& argument : *split) {
        if (isFileFieldCode(argument)) continue;
        // Handled here because %i becomes two arguments, or none without an icon, while
        // expandedFieldCodes() returns exactly one.
        if (argument == u"%i") {
            if (!entry.icon.isEmpty()) arguments << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        arguments.append(expandedFieldCodes(argument, entry));
    }
    // The program itself can expand to nothing, for example %c in an entry without a name.
    if (arguments.isEmpty() || arguments.first().isEmpty()) return std::nullopt;
    return arguments;
}
