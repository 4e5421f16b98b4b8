#include "Service/AppSearchService.h"

AppSearchService& AppSearchService::shared() {
    static AppSearchService* service = new AppSearchService();
    return *service;
}

rx::Observable<bool> AppSearchService::setup() { return rx::Observable<bool>::just(true); }
