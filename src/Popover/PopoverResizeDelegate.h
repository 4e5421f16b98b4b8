#pragma once
// How a popover page tells the popup holding it the size it wants.
#include <QSize>

class PopoverResizeDelegate {
  public:
    virtual ~PopoverResizeDelegate() = default;
    virtual void resizePopover(const QSize& size) = 0;
};
