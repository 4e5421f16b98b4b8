#pragma once
// Minimal stand-in until the popover service is built: start-up only makes sure it exists.

#include <QPoint>
#include <QStringList>

class PopoverService {
public:
    static PopoverService& shared();

    // Drops the in-memory data of these plugins (their folders were reloaded).
    void clearData(const QStringList& identifiers);

    // Whether the plugin has popover content worth opening.
    bool hasContent(const QString& identifier) const;
    // Opens the plugin's popover at that screen point (an item clicked in the panel).
    void showPopover(const QString& identifier, const QPoint& anchor);

private:
    PopoverService() = default;
};
