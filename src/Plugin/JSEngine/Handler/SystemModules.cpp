/*
 * Fills the static dependencies of three module classes and connects clipboard changes to the
 * plugin registry.
 */
#include "Plugin/JSEngine/Handler/SystemModules.h"

#include "Platform/Clipboard.h"
#include "Platform/IOPMService.h"
#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/Handler/PasteboardHandler.h"
#include "Plugin/JSEngine/Handler/PowerManagementHandler.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/AppAppearance.h"
#include "Service/WorkspaceEvents.h"

void installSystemModuleServices(const ModuleServices& services) {
    // The dark-mode value is handed over by address, so the appearance service must outlive every
    // use of these dependencies.
    OSHandler::dependencies() = {SystemFiles(), std::make_shared<WorkspaceEvents>(), &services.appearance().isDarkMode};
    PowerManagementHandler::dependencies() = {std::make_shared<IOPMService>()};
    Clipboard& clipboard = generalClipboard();
    PasteboardHandler::dependencies() = {&clipboard};
    // For the life of the process, as the clipboard's.
    forwardClipboardChanges(clipboard, services.registry());
}
