#include "Service/PopoverService.h"

PopoverService& PopoverService::shared() {
    static PopoverService* service = new PopoverService();
    return *service;
}

void PopoverService::clearData(const QStringList&) {}
