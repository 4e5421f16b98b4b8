#include "Service/PluginService.h"

PluginService& PluginService::shared() {
    static PluginService* service = new PluginService();
    return *service;
}

rx::Observable<bool> PluginService::setup() { return rx::Observable<bool>::just(true); }
