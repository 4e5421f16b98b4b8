#include "Popover/PluginPopoverPresenter.h"

#include "Popover/VxPopUp.h"
#include "Service/PopoverService.h"
#include "Util/Log.h"

using SurfaceData::PopoverType;

PluginPopoverPresenter::PluginPopoverPresenter() = default;
PluginPopoverPresenter::~PluginPopoverPresenter() = default;

void PluginPopoverPresenter::showPopover(const QString& identifier, const QPoint& anchor) {
    if (popUp_ != nullptr && !popUp_->closed()) {
        const bool same = popUp_->pluginIdentifier() == identifier;
        popUp_->close();
        if (same) return;
    }
    const std::optional<SurfaceData::PopOver> popover = PopoverService::shared().content(identifier);
    if (!popover) {
        logError(QStringLiteral("No popover for: ") + identifier);
        return;
    }
    auto popUp = std::make_unique<VxPopUp>(identifier);
    popUp->additionalMenuItems = {OptionalMenuItem::removeFromMenubar};
    switch (popover->type) {
        case PopoverType::list:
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

void PluginPopoverPresenter::closePopover(const QString& identifier) {
    if (popUp_ != nullptr && !popUp_->closed() && popUp_->pluginIdentifier() == identifier) popUp_->close();
}
