/*
 * Keeps the latest popover content of each plugin and passes requests to open or close a popover
 * on to the presenter. New content is trimmed and stamped first, stored under the lock if its
 * writer still counts, and announced once the lock is free. The lock covers the content table
 * only; the presenter pointer has none and belongs to the main thread.
 */
#include "Service/PopoverService.h"

#include <QDateTime>

#include "Service/PluginService.h"
#include "Service/PopoverPresenter.h"
#include "Util/Log.h"

using SurfaceData::PopOver;
using SurfaceData::PopoverType;

rx::Observable<rx::Unit> PopoverService::update(PopOver popover, const QString& identifier, bool noUpdateEmits,
                                                const SurfaceWriter& writer) {
    const std::optional<WPlugin> plugin = dependencies_.plugins.plugin(identifier);
    if (!plugin)
        return rx::Observable<rx::Unit>::error(VxError::db(QStringLiteral("No plugin found for ") + identifier));

    if (const qsizetype leftOut = popover.leaveOutTabsBeyondBound(); leftOut > 0) {
        pluginWarning(QStringLiteral("Of its popover's tabs the first %1 are shown; %2 more are left out.")
                          .arg(PopOver::kMaxTabs)
                          .arg(leftOut),
                      identifier);
    }
    popover.plugin = std::make_shared<const WPlugin>(*plugin);
    // Seconds with a fraction: 1500 ms becomes 1.5.
    popover.lastUpdatedTime = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    bool kept = false;
    {
        std::lock_guard guard(lock_);
        // Asked under the same lock as the insert, so clearData cannot slip in between the answer
        // and the store.
        kept = writer.keeps(identifier);
        if (kept) allPopovers_.insert(identifier, std::move(popover));
    }
    // Announced after the guard has gone: a subscriber that calls content() from its handler would
    // otherwise wait for ever on this non-recursive mutex.
    if (kept && !noUpdateEmits) popoverUpdated.onNext(identifier);
    return rx::Observable<rx::Unit>::just(rx::Unit());
}

bool PopoverService::hasContent(const QString& identifier) const {
    const std::optional<PopOver> popover = content(identifier);
    if (!popover) return false;
    // Only the list type is tested for rows.
    return popover->type != PopoverType::list || !popover->listData.isEmpty();
}

std::optional<PopOver> PopoverService::content(const QString& identifier) const {
    std::lock_guard guard(lock_);
    const auto found = allPopovers_.constFind(identifier);
    if (found == allPopovers_.constEnd()) return std::nullopt;
    // The copy is made before the guard releases the lock, so a later update or clearData leaves
    // the caller's value alone.
    return *found;
}

void PopoverService::clearData(const QStringList& identifiers) {
    std::lock_guard guard(lock_);
    for (const QString& identifier : identifiers) allPopovers_.remove(identifier);
}

void PopoverService::showPopover(const QString& identifier, const QPoint& anchor) {
    if (presenter_ == nullptr) {
        logError(QStringLiteral("No popover window to show for: ") + identifier);
        return;
    }
    presenter_->showPopover(identifier, anchor);
}

std::optional<QString> PopoverService::closeOpenPopover() {
    if (presenter_ == nullptr) return std::nullopt;
    return presenter_->closeOpenPopover();
}

void PopoverService::closePopover(const QString& identifier) {
    if (presenter_ != nullptr) presenter_->closePopover(identifier);
}
