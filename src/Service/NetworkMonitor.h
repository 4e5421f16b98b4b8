#pragma once
// Follows how the machine reaches the network and reports it as a NetworkType.
#include <QNetworkInformation>
#include <QObject>
#include <functional>

#include "Service/NetworkType.h"

// Ethernet and Wi-Fi both count as "wifi"; a network without the internet is not reachable.
NetworkType networkTypeFor(QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium);

class NetworkMonitor : public QObject {
    Q_OBJECT
  public:
    using Listener = std::function<void(NetworkType)>;

    // Loads the system's reachability backend once and reports the current state at
    // once, then every change, on the main thread. False when no backend is available.
    bool start(Listener listener);

  private:
    void report();

    QNetworkInformation* information_ = nullptr;
    Listener listener_;
};
