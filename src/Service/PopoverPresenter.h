#pragma once
// Puts a plugin's popover on screen. The services have no widgets, so the
// popover window installs an implementation at start-up.
#include <QPoint>
#include <QString>
#include <optional>

class PopoverPresenter {
  public:
    virtual ~PopoverPresenter() = default;
    // Opens the plugin's popover at a screen point (a status item's click).
    virtual void showPopover(const QString& identifier, const QPoint& anchor) = 0;
    // Closes the open popover. Gives the plugin whose popover the click being
    // handled closed: the open one, or the one a press of that same click closed
    // a moment before the click was reported.
    virtual std::optional<QString> closeOpenPopover() = 0;
    // Closes the plugin's popover when it is open.
    virtual void closePopover(const QString& identifier) = 0;
};
