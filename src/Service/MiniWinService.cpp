#include "Service/MiniWinService.h"

MiniWinService& MiniWinService::shared() {
    static MiniWinService* service = new MiniWinService();
    return *service;
}

rx::Observable<bool> MiniWinService::setup() { return rx::Observable<bool>::just(true); }
