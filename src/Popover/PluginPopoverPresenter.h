#pragma once
// Opens plugin popovers from status-item clicks: one popover at a time, made
// anew for each opening with the page that fits the plugin's content.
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
