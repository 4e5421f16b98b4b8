#pragma once
// Stands in for the popover window: remembers which plugin's popover is open and
// every opening, and closes as the real one does when asked.
#include <QStringList>
#include <utility>

#include "Service/PopoverPresenter.h"

class FakePopoverPresenter : public PopoverPresenter {
  public:
    void showPopover(const QString& identifier, const QPoint&) override {
        opened << identifier;
        open = identifier;
    }
    std::optional<QString> closeOpenPopover() override { return std::exchange(open, std::nullopt); }
    void closePopover(const QString& identifier) override {
        if (open == identifier) open.reset();
    }

    QStringList opened;           // every opening, in order
    std::optional<QString> open;  // the popover on screen
};
