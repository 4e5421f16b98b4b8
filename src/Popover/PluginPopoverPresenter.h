#pragma once
// Opens plugin popovers from status-item clicks: one popover at a time, made
// anew for each opening with the page that fits the plugin's content. A press
// outside a popover closes it before the panel reports the click that pressed,
// so a popover closed by a press less than a second earlier counts as the one
// that click closed: a second click on an item only closes its popover.
#include <memory>

#include "Popover/PopoverServices.h"
#include "Service/PopoverPresenter.h"

class VxPopUp;

class PluginPopoverPresenter : public PopoverPresenter {
  public:
    explicit PluginPopoverPresenter(std::shared_ptr<const PopoverServices> services);
    ~PluginPopoverPresenter() override;

    // Replaces an open popover. Content with nothing to show opens nothing.
    void showPopover(const QString& identifier, const QPoint& anchor) override;
    std::optional<QString> closeOpenPopover() override;
    void closePopover(const QString& identifier) override;

    VxPopUp* popUp() const { return popUp_.get(); }

  private:
    const std::shared_ptr<const PopoverServices> services_;
    std::unique_ptr<VxPopUp> popUp_;
};
