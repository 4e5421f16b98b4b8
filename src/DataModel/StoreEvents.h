#pragma once
// Usage events that the store reports. The store sits below the usage-event
// sender, so the application installs a sink that forwards these; until then
// they are dropped.
#include <functional>

#include "Util/EnumNaming.h"

enum class StoreEvent {
    failedToOpenDB,        // sent with the critical persistence flag
    pluginCantLoadConfig,  // sent as an ordinary event
};

template <>
struct EnumCases<StoreEvent> {
    static constexpr std::array table{
        std::pair{StoreEvent::failedToOpenDB, std::string_view("failedToOpenDB")},
        std::pair{StoreEvent::pluginCantLoadConfig, std::string_view("pluginCantLoadConfig")},
    };
};

using StoreEventSink = std::function<void(StoreEvent)>;

void setStoreEventSink(StoreEventSink sink);
void sendStoreEvent(StoreEvent event);
