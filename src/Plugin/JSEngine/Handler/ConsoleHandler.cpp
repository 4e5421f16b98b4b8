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
             const QString level = call.string(0);
             const QString message = call.string(1);
             if (!call.threw()) self.log(level, message);
             return call.undefined();
         }},
    };
    return table;
}
