/*
 * Hands store events to one replaceable sink guarded by a mutex.
 */
#include "DataModel/StoreEvents.h"

#include <mutex>

namespace {
std::mutex gMutex;
StoreEventSink gSink;
}  // namespace

void setStoreEventSink(StoreEventSink sink) {
    std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

void sendStoreEvent(StoreEvent event) {
    StoreEventSink sink;
    {
        // Copied out so the sink runs unlocked and may call back here.
        std::lock_guard lock(gMutex);
        sink = gSink;
    }
    if (sink) sink(event);
}
