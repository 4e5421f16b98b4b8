#pragma once
// What the desktop tells every script that listens: the machine going to sleep
// and waking up, volumes mounted, unmounted and renamed. Made and used on the
// main thread; notices are delivered there.
#include <QVariantList>
#include <memory>

#include "Platform/WorkspaceWatchers.h"
#include "Util/EnumNaming.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Subject.h"

enum class WorkspaceEvent { workspaceWillSleep, workspaceDidWake, didMountVolume, didUnmountVolume, didRenameVolume };

template <>
struct EnumCases<WorkspaceEvent> {
    static constexpr std::array table{
        std::pair{WorkspaceEvent::workspaceWillSleep, std::string_view("workspaceWillSleep")},
        std::pair{WorkspaceEvent::workspaceDidWake, std::string_view("workspaceDidWake")},
        std::pair{WorkspaceEvent::didMountVolume, std::string_view("didMountVolume")},
        std::pair{WorkspaceEvent::didUnmountVolume, std::string_view("didUnmountVolume")},
        std::pair{WorkspaceEvent::didRenameVolume, std::string_view("didRenameVolume")},
    };
};

struct WorkspaceNotice {
    WorkspaceEvent event;
    QVariantList params;  // a volume's path, or the renamed volume's {path, name, oldPath, oldName}
};

class WorkspaceEvents : public std::enable_shared_from_this<WorkspaceEvents> {
  public:
    explicit WorkspaceEvents(WorkspaceWatchers watchers = WorkspaceWatchers::on());
    ~WorkspaceEvents();

    // Subscribed to from any thread (the os module does so in its plugin's call).
    rx::Observable<WorkspaceNotice> notices() const { return notices_.asObservable(); }

    // Any thread. While a hold lives, sleep waits until the will-sleep notice
    // has been delivered; after waking the delay is asked for again.
    std::shared_ptr<void> holdSleep();

  private:
    void changeHolders(int change);
    void publish(WorkspaceEvent event, QVariantList params = {});

    std::unique_ptr<SleepWakeMonitor> sleepWake_;
    std::unique_ptr<SleepInhibitor> inhibitor_;
    std::unique_ptr<VolumeMonitor> volumes_;
    rx::Subject<WorkspaceNotice> notices_;
    int holders_ = 0;
};
