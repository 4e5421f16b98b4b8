#include "Service/ServicesChain.h"

rx::Observable<bool> chainServiceSetups(const std::vector<ServiceSetup>& setups) {
    // Starting from a value makes every set-up, the first included, wait for subscription.
    auto chain = rx::Observable<bool>::just(true);
    for (const ServiceSetup& setup : setups) {
        chain = chain.flatMap([setup](const bool&) { return setup(); });
    }
    return chain;
}
