#include "UI/StatusItemFactory.h"

#include <utility>

#include "Platform/StatusNotifierItem.h"
#include "UI/StatusItemTrayIcon.h"
#include "Util/Log.h"

std::unique_ptr<StatusItemHost> makeStatusItemHost(const QString& identifier, const QString& busAddress) {
    if (StatusNotifierItem::isWatcherPresent(busAddress)) {
        return std::make_unique<StatusNotifierItem>(identifier, busAddress);
    }
    static bool told = false;
    if (!std::exchange(told, true)) {
        logInfo(QStringLiteral("No status-notifier watcher on the bus; status items use tray icons"));
    }
    return std::make_unique<StatusItemTrayIcon>();
}
