#include "Service/HotKeyService.h"

HotKeyService& HotKeyService::shared() {
    static HotKeyService* service = new HotKeyService();
    return *service;
}
