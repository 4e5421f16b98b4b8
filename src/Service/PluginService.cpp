#include "Service/PluginService.h"

PluginService& PluginService::shared() {
    static PluginService* service = new PluginService();
    return *service;
}

rx::Observable<bool> PluginService::setup() { return rx::Observable<bool>::just(true); }

std::optional<WPlugin> PluginService::plugin(const QString& identifier) const {
    return WPlugin::findOne({.where = WPlugin::col(u"identifier") == identifier});
}
