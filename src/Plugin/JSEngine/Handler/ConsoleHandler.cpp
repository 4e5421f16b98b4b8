#include "Plugin/JSEngine/Handler/ConsoleHandler.h"

#include "Util/Log.h"

void ConsoleHandler::log(const QString& level, const QString& message) const {
    const std::optional<LogLevel> known = enumFromCaseName<LogLevel>(level);
    logAt(known.value_or(LogLevel::debug), message, std::source_location::current(),
          LogContext::pluginsOwn(identifier()));
}

std::span<const HostMethod<ConsoleHandler>> ConsoleHandler::methods() {
    static const HostMethod<ConsoleHandler> table[] = {
        {"_log",
         [](ConsoleHandler& self, ScriptCall& call) {
             // A level's name is a short word: a longer text is no level, whatever follows.
             const QString level = call.leadingString(0, 16);
             // One past what a log line keeps, so the line still tells that it was cut.
             const QString message = call.leadingString(1, kMaxLogLineLength + 1);
             if (!call.threw()) self.log(level, message);
             return call.undefined();
         }},
    };
    return table;
}
