#pragma once
// Puts a plugin's popover on screen. The services have no widgets, so the
// popover window installs an implementation at start-up.
#include <QPoint>
#include <QString>

class PopoverPresenter {
public:
    virtual ~PopoverPresenter() = default;
    // Opens the plugin's popover at a screen point (a status item's click).
    virtual void showPopover(const QString& identifier, const QPoint& anchor) = 0;
    // Closes the plugin's popover when it is open.
    virtual void closePopover(const QString& identifier) = 0;
};
