#pragma once
// The console module: carries a plugin's log lines into the application log
// and the plugin console. Bound under its plain name `console`; the resource
// script builds console.log and friends on its one native method.
#include "Plugin/JSEngine/Handler.h"

class ConsoleHandler final : public ScriptModule<ConsoleHandler> {
  public:
    static constexpr const char* kName = "console";
    static constexpr bool kBindsUnderOwnName = true;

    using ScriptModule::ScriptModule;

    static std::span<const HostMethod<ConsoleHandler>> methods();

    // Levels are matched exactly; anything unknown logs at debug level.
    void log(const QString& level, const QString& message) const;
};
