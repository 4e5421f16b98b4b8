#include "Service/ServicesChain.h"

#include "Service/AppSearchService.h"
#include "Service/DockService.h"
#include "Service/HotKeyService.h"
#include "Service/MenuBarService.h"
#include "Service/MessageService.h"
#include "Service/MiniWinService.h"
#include "Service/NotificationService.h"
#include "Service/PasteboardService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"

rx::Observable<bool> chainServiceSetups(const std::vector<ServiceSetup>& setups) {
    // Starting from a value makes every set-up, the first included, wait for subscription.
    auto chain = rx::Observable<bool>::just(true);
    for (const ServiceSetup& setup : setups) {
        chain = chain.flatMap([setup](const bool&) { return setup(); });
    }
    return chain;
}

std::vector<ServiceSetup> defaultServiceSetups() {
    const auto done = [] { return rx::Observable<bool>::just(true); };
    return {
        [] { return PluginService::shared().setup(); },
        [] { return NotificationService::shared().setup(); },
        [done] {
            HotKeyService::shared().installGlobalToggleHotkeyObserver();
            return done();
        },
        [] { return MiniWinService::shared().setup(); },
        [done] {
            PopoverService::shared();
            return done();
        },
        [] { return MenuBarService::shared().setup(); },
        [] { return DockService::shared().setup(); },
        [] { return MessageService::shared().setup(); },
        [] { return AppSearchService::shared().setup(); },
        [] { return PasteboardService::shared().setup(); },
    };
}
