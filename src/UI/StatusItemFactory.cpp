/*
 * Returns a FollowingStatusItem as a StatusItemHost, so callers need not know its class.
 */
#include "UI/StatusItemFactory.h"

#include "UI/FollowingStatusItem.h"

std::unique_ptr<StatusItemHost> makeStatusItemHost(const QString& identifier, const QString& busAddress) {
    return std::make_unique<FollowingStatusItem>(identifier, busAddress);
}
