#include "Plugin/JSEngine/Handler/SystemModules.h"

#include "Platform/IOPMService.h"
#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/Handler/PowerManagementHandler.h"
#include "Service/VxApp.h"
#include "Service/WorkspaceEvents.h"

void installSystemModuleServices() {
    OSHandler::dependencies() = {SystemFiles(), std::make_shared<WorkspaceEvents>(),
                                 &VxApp::shared().isDarkMode};
    PowerManagementHandler::dependencies() = {std::make_shared<IOPMService>()};
}
