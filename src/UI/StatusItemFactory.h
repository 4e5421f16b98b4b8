#pragma once
#include <memory>

#include "Platform/StatusItemHost.h"

// The status item suited to the desktop (an empty bus address means the session
// bus): a status-notifier item while a panel collects them on the bus, else the
// classic tray icon, following the panel for the item's whole life.
std::unique_ptr<StatusItemHost> makeStatusItemHost(const QString& identifier, const QString& busAddress = {});
