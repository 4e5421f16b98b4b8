#include "Service/MenuBarService.h"

MenuBarService& MenuBarService::shared() {
    static MenuBarService* service = new MenuBarService();
    return *service;
}

rx::Observable<bool> MenuBarService::setup() { return rx::Observable<bool>::just(true); }

void MenuBarService::clearData(const QStringList&) {}
