/*
 * Makes a writer whose test runs when asked, not when made: it fails once the engine is gone or no
 * longer current.
 */
#include "Plugin/JSEngine/Handler/EngineWriter.h"

#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"

SurfaceWriter engineWriter(JSPluginCenter& registry, const std::shared_ptr<JSEngine>& engine) {
    return SurfaceWriter([&registry, weakEngine = std::weak_ptr<JSEngine>(engine)] {
        const std::shared_ptr<JSEngine> writer = weakEngine.lock();
        return writer != nullptr && registry.isCurrent(*writer);
    });
}
