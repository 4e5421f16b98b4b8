/*
 * Counts a hold by the difference to its last size, so shrinking, as the destructor does, is never
 * refused.
 */
#include "Plugin/JSEngine/NativeHold.h"

#include "Plugin/JSEngine/JSEngine.h"

bool NativeHold::resize(std::int64_t bytes) {
    const std::int64_t growth = bytes - bytes_;
    if (const std::shared_ptr<JSEngine> engine = engine_.lock()) {
        if (growth > 0 && !engine->mayHold(growth)) return false;
        engine->holdNative(growth);
    }
    bytes_ = bytes;
    return true;
}
