// Network reachability: the monitor writes networkType; changes go out as "netChange".
#include "Service/NetworkMonitor.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

namespace {
QString logLineFor(NetworkType type) {
    switch (type) {
        case NetworkType::unknown: return QStringLiteral("Network type unknown");
        case NetworkType::notReachable: return QStringLiteral("Network not reachable");
        case NetworkType::wifi: return QStringLiteral("On WiFi");
        case NetworkType::cellular: return QStringLiteral("On cellular network");
    }
    return {};
}
}  // namespace

void VxApp::forwardNetworkChanges() {
    // The type held now is not news; only later values are posted.
    disposeBag_.add(networkType.asObservable().skip(1).observeOnMain().subscribe([this](const NetworkType&) {
        VxAppNotification::NetChange{caseName(networkType.value())}.post(dependencies_.notificationCenter());
    }));
}

void VxApp::listenOnNetworkEvents() {
    if (networkMonitor_) return;
    networkMonitor_ = std::make_unique<NetworkMonitor>();
    const bool started = networkMonitor_->start([this](NetworkType type) {
        logInfo(QStringLiteral("Network status changed."));
        logInfo(logLineFor(type));
        // Every report reaches the subscribers, also one equal to the current value.
        networkType.accept(type);
    });
    if (!started) logWarning(QStringLiteral("No network reachability backend; the network type stays unknown."));
}
