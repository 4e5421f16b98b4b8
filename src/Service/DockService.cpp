#include "Service/DockService.h"

DockService& DockService::shared() {
    static DockService* service = new DockService();
    return *service;
}

rx::Observable<bool> DockService::setup() { return rx::Observable<bool>::just(true); }

void DockService::clearData(const QStringList&) {}
