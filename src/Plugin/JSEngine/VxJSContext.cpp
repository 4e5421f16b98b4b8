#include "Plugin/JSEngine/VxJSContext.h"

#include <jsc/jsc.h>

#include <mutex>

#include "Util/Log.h"

// Exported by JavaScriptCore's allocator without a public header.
extern "C" void pas_scavenger_decommit_free_memory();

namespace {

// Process-wide engine settings; JavaScriptCore takes them only before its first heap.
// Its collector marks with a helper thread per core, woken for every collection of
// any heap. Plugin heaps are small and collected one at a time, so one marker suffices:
// the helpers' wake-ups and their per-thread allocation caches cost more than they gain.
// Its watchdog's looks reach compiled code by a signal by default, and on a loaded machine
// a look asked for right after native code caught an ending was lost: a script run again
// after it looped unwatched for good. Checks compiled into every loop are never lost.
void configureEnginesOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!jsc_options_set_uint("numberOfGCMarkers", 1) || !jsc_options_set_boolean("usePollingTraps", TRUE))
            logError(QStringLiteral("The script engine refused its settings."));
    });
}

}  // namespace

std::unique_ptr<VxJSContext> VxJSContext::create() {
    configureEnginesOnce();
    JSContextGroupRef group = JSContextGroupCreate();
    if (group == nullptr) return nullptr;
    JSGlobalContextRef context = JSGlobalContextCreateInGroup(group, nullptr);
    if (context == nullptr) {
        JSContextGroupRelease(group);
        return nullptr;
    }
    return std::unique_ptr<VxJSContext>(new VxJSContext(group, context));
}

VxJSContext::~VxJSContext() {
    logDebug(QStringLiteral("deinit"));
    JSGlobalContextRelease(context_);
    JSContextGroupRelease(group_);
}

void VxJSContext::returnFreedMemory() { pas_scavenger_decommit_free_memory(); }

QString VxJSContext::description() const {
    return QStringLiteral("<VxJSContext: 0x%1>").arg(reinterpret_cast<quintptr>(context_), 0, 16);
}
