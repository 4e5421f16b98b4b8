/*
 * Combines Qt's reachability and transport medium into one NetworkType and passes it to a single
 * listener, once at start and again on each change of either.
 */
#include "Service/NetworkMonitor.h"

NetworkType networkTypeFor(QNetworkInformation::Reachability reachability,
                           QNetworkInformation::TransportMedium medium) {
    using Reachability = QNetworkInformation::Reachability;
    switch (reachability) {
        case Reachability::Unknown: return NetworkType::unknown;
        case Reachability::Disconnected:
        case Reachability::Local:
        case Reachability::Site: return NetworkType::notReachable;
        case Reachability::Online:
            // Anything but cellular counts as wifi, an unknown medium included.
            return medium == QNetworkInformation::TransportMedium::Cellular ? NetworkType::cellular : NetworkType::wifi;
    }
    return NetworkType::unknown;
}

bool NetworkMonitor::start(Listener listener) {
    // The pointer doubles as the started flag: a second call returns true and keeps the first
    // listener.
    if (information_ != nullptr) return true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) return false;
    information_ = QNetworkInformation::instance();
    // Stored before the signals are connected, because report calls it without checking that it is
    // set.
    listener_ = std::move(listener);
    connect(information_, &QNetworkInformation::reachabilityChanged, this, &NetworkMonitor::report);
    connect(information_, &QNetworkInformation::transportMediumChanged, this, &NetworkMonitor::report);
    report();
    return true;
}

void NetworkMonitor::report() {
    listener_(networkTypeFor(information_->reachability(), information_->transportMedium()));
}
