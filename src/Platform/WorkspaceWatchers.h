#pragma once
// The system bus's watchers behind the workspace notices: sleep and wake, the
// sleep delay, and volumes; made together on one connection.
#include <QDBusConnection>
#include <memory>

#include "Platform/SleepInhibitor.h"
#include "Platform/SleepWakeMonitor.h"
#include "Platform/VolumeMonitor.h"

struct WorkspaceWatchers {
    std::unique_ptr<SleepWakeMonitor> sleepWake;
    std::unique_ptr<SleepInhibitor> inhibitor;
    std::unique_ptr<VolumeMonitor> volumes;

    // On the system bus unless given another (tests use a private one).
    static WorkspaceWatchers on(const QDBusConnection& bus = QDBusConnection::systemBus()) {
        return {std::make_unique<SleepWakeMonitor>(bus), std::make_unique<SleepInhibitor>(bus),
                std::make_unique<VolumeMonitor>(bus)};
    }
};
