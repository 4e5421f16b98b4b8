#include "Service/PasteboardService.h"

PasteboardService& PasteboardService::shared() {
    static PasteboardService* service = new PasteboardService();
    return *service;
}

rx::Observable<bool> PasteboardService::setup() { return rx::Observable<bool>::just(true); }
