/*
 * Turns a plugin's content into a VxPopUp, one at a time, and works out which popover a click has
 * closed. showPopover() first closes what is open, then loads a list, tabs or a web page, and
 * stores the popup only after showing it. A popup that has closed may stay in popUp_, which lets
 * closeOpenPopover() ask it later whether a recent press closed it.
 */
#include "Popover/PluginPopoverPresenter.h"

#include <utility>

#include "Popover/VxPopUp.h"
#include "Util/Log.h"

using SurfaceData::PopoverType;

PluginPopoverPresenter::PluginPopoverPresenter(std::shared_ptr<const PopoverServices> services)
    : services_(std::move(services)) {}
// Defined here, where VxPopUp is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
PluginPopoverPresenter::~PluginPopoverPresenter() = default;

namespace {
// From a press on a status item to the panel reporting the click (on the release).
constexpr qint64 kPressToClickMs = 1000;
}  // namespace

void PluginPopoverPresenter::showPopover(const QString& identifier, const QPoint& anchor) {
    closeOpenPopover();
    const std::optional<SurfaceData::PopOver> popover = services_->content(identifier);
    if (!popover) {
        logError(QStringLiteral("No popover for: ") + identifier);
        return;
    }
    auto popUp = std::make_unique<VxPopUp>(identifier, services_);
    popUp->additionalMenuItems = {OptionalMenuItem::removeFromMenubar};
    switch (popover->type) {
        case PopoverType::list:
            // Returning here destroys the new popup unshown and leaves popUp_ as
            // closeOpenPopover() left it.
            if (popover->listData.isEmpty()) return;
            popUp->load(popover->listData, VxPopUp::lastUpdatedDate(*popover));
            break;
        case PopoverType::tabs:
            if (popover->tabsData.isEmpty()) return;
            popUp->load(popover->tabsData, VxPopUp::lastUpdatedDate(*popover));
            break;
        case PopoverType::webView: popUp->loadWebView(*popover, true); break;
    }
    popUp->show(anchor);
    popUp_ = std::move(popUp);
}

std::optional<QString> PluginPopoverPresenter::closeOpenPopover() {
    if (popUp_ == nullptr) return std::nullopt;
    if (!popUp_->closed()) {
        popUp_->close();
        return popUp_->pluginIdentifier();
    }
    // The press of the click being reported already closed it; it counts once.
    if (!popUp_->closedByPressWithin(kPressToClickMs)) return std::nullopt;
    // Copied out before reset() destroys the popup. The next call then finds no popup and reports
    // nothing, so one press is never counted for two clicks.
    const QString identifier = popUp_->pluginIdentifier();
    popUp_.reset();
    return identifier;
}

void PluginPopoverPresenter::closePopover(const QString& identifier) {
    // The identifier must match, so a plugin closing its own popover leaves another plugin's open
    // one alone.
    if (popUp_ != nullptr && !popUp_->closed() && popUp_->pluginIdentifier() == identifier) popUp_->close();
}
