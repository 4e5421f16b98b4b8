#include "Service/PopoverService.h"

PopoverService& PopoverService::shared() {
    static PopoverService* service = new PopoverService();
    return *service;
}

void PopoverService::clearData(const QStringList&) {}

bool PopoverService::hasContent(const QString&) const { return false; }

void PopoverService::showPopover(const QString&, const QPoint&) {}
