#include "Plugin/JSEngine/HeapCollection.h"

#include <algorithm>

// Exported by JavaScriptCore without a public header. JSGarbageCollect only hints at a
// collection to the timers that never run here.
extern "C" {
JS_EXPORT void JSSynchronousGarbageCollectForDebugging(JSContextRef context);
}

bool HeapCollection::claim(Clock::time_point now) {
    std::lock_guard guard(lock_);
    if (queued_ || now < nextDue_) return false;
    queued_ = true;
    return true;
}

void HeapCollection::finished(Clock::duration took, Clock::time_point now) {
    std::lock_guard guard(lock_);
    queued_ = false;
    nextDue_ = now + std::max<Clock::duration>(kInterval, took * kTimeShare);
}

void HeapCollection::collect(JSGlobalContextRef context) { JSSynchronousGarbageCollectForDebugging(context); }
