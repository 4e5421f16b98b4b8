/*
 * Merges the signals of the sleep and volume watchers into one stream of notices, and keeps a
 * sleep delay while someone holds it. Signals reach publish() through the connections made in the
 * constructor. Holds are counted in holders_, which is changed through tasks posted to the main
 * thread; the same count decides whether the delay is taken again after waking.
 */
#include "Service/WorkspaceEvents.h"

#include <QUrl>

#include "Util/Log.h"
#include "Util/MainThread.h"

WorkspaceEvents::WorkspaceEvents(WorkspaceWatchers watchers)
    : sleepWake_(std::move(watchers.sleepWake)),
      inhibitor_(std::move(watchers.inhibitor)),
      volumes_(std::move(watchers.volumes)) {
    // The monitor serves as context for the volume connections too, so the handlers run in its
    // thread and are disconnected when it is destroyed.
    QObject* context = sleepWake_.get();
    QObject::connect(sleepWake_.get(), &SleepWakeMonitor::willSleep, context, [this] {
        publish(WorkspaceEvent::workspaceWillSleep);
        // The listeners have run: the machine may sleep now.
        inhibitor_->release();
    });
    QObject::connect(sleepWake_.get(), &SleepWakeMonitor::didWake, context, [this] {
        // The delay was released for the sleep while holders_ kept its value, so a hold that
        // outlives the sleep needs it taken anew. This comes before the notice, so listeners run
        // with the delay already requested.
        if (holders_ > 0) inhibitor_->take();
        publish(WorkspaceEvent::workspaceDidWake);
    });
    QObject::connect(volumes_.get(), &VolumeMonitor::didMount, context,
                     [this](const QString& path) { publish(WorkspaceEvent::didMountVolume, {path}); });
    QObject::connect(volumes_.get(), &VolumeMonitor::didUnmount, context,
                     [this](const QString& path) { publish(WorkspaceEvent::didUnmountVolume, {path}); });
    QObject::connect(volumes_.get(), &VolumeMonitor::didRename, context,
                     [this](const QString& path, const QString& name, const QString& oldName) {
                         const QString url = QUrl::fromLocalFile(path).toString();
                         publish(WorkspaceEvent::didRenameVolume, {QVariantMap{{QStringLiteral("path"), url},
                                                                               {QStringLiteral("name"), name},
                                                                               {QStringLiteral("oldPath"), url},
                                                                               {QStringLiteral("oldName"), oldName}}});
                     });
}

WorkspaceEvents::~WorkspaceEvents() = default;

std::shared_ptr<void> WorkspaceEvents::holdSleep() {
    // Needs an object owned by a shared_ptr; otherwise this pointer is empty and the hold has no
    // effect. Being weak, it lets a hold outlive the object without keeping it alive.
    const std::weak_ptr<WorkspaceEvents> weakSelf = weak_from_this();
    const auto change = [weakSelf](int by) {
        postToMain([weakSelf, by] {
            if (const auto self = weakSelf.lock()) self->changeHolders(by);
        });
    };
    change(+1);
    // A shared_ptr built with a deleter calls it even for a null pointer, once the last copy is
    // gone. Copies therefore share one hold, and the handle tests as null although it is active.
    return std::shared_ptr<void>(nullptr, [change](void*) { change(-1); });
}

void WorkspaceEvents::changeHolders(int change) {
    holders_ += change;
    if (holders_ > 0) {
        // Runs on every change that leaves the count positive, so going from 0 to 1, 1 to 2 and 2
        // to 1 calls it three times.
        inhibitor_->take();
    } else {
        inhibitor_->release();
    }
}

void WorkspaceEvents::publish(WorkspaceEvent event, QVariantList params) {
    // Only these two events have a plain path in front. The sleep events have no parameters, and
    // front() must not be called on an empty list. The log line comes before the list is moved
    // away.
    if (event == WorkspaceEvent::didMountVolume || event == WorkspaceEvent::didUnmountVolume) {
        logDebug(QStringLiteral("Path: ") + params.front().toString());
    }
    notices_.onNext({event, std::move(params)});
}
