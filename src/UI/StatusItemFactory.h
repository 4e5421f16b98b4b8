#pragma once
#include <memory>

#include "Platform/StatusItemHost.h"

// The status item suited to the desktop: a status-notifier item when a panel
// collects them on the bus (an empty address means the session bus), else the
// classic tray icon. The choice is made once, when the item is made.
std::unique_ptr<StatusItemHost> makeStatusItemHost(const QString& identifier, const QString& busAddress = {});
