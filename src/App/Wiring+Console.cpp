// The plugin console's windows take the application's services from here.
#include "Console/MiniConsoleViewModel.h"
#include "Console/MiniConsoleWindowController.h"
#include "Service/PluginConsoleData.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"

// The console data goes out as a pointer to the shared instance, and the plugin list as an
// observable, not as a one-time copy.
MiniConsoleViewModel::Sources MiniConsoleViewModel::Sources::live() {
    return {&PluginConsoleData::shared(), PluginService::shared().plugins.asObservable()};
}

// Values are matched to the fields by position. Each function looks its service up when called,
// not when the console is made.
MiniConsoleWindowController::Services MiniConsoleWindowController::Services::live() {
    return {
        [](const QString& identifier) { return PluginService::shared().reloadAndRunPlugin(identifier); },
        [] { return PluginService::shared().reloadAllPluginsAndRun(); },
        [](const QString& text) { VxApp::shared().showToast(text); },
    };
}
