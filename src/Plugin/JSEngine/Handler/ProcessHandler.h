#pragma once
// The process module: what a plugin learns about the application it runs in
// (version, debug facts, its own folder) and a few application commands
// (show the logs or plugins folder, the preloaded-plugins setting, the update
// check). Bound as `_process`; it keeps no state of its own.
#include "Plugin/JSEngine/Handler/ServedModule.h"

class ProcessHandler final : public ServedModule<ProcessHandler> {
  public:
    static constexpr const char* kName = "process";
    // The one plugin that may read the user id, for bug reports.
    static constexpr const char* kDebugPluginIdentifier = "app.tavo.debug";

    using ServedModule::ServedModule;

    static std::span<const HostMethod<ProcessHandler>> methods();

    // The application's facts as indented JSON; "uuid" only for the debug plugin.
    QString versions() const;
    // The plugin folder the engine runs in; "" once the engine has gone.
    QString cwd() const;
    // Show the folder in the file browser (on the main thread).
    static void openLogsFolder();
    static void openPluginsFolder();
    // Flips the setting read by the next launch's upgrade step.
    void toggleInstallPreloadPluginsAtLaunch() const;
    bool installPreloadPluginsAtLaunch() const;
    void checkForUpdates() const;
};
