#pragma once
// Minimal stand-in until the popover service is built: start-up only makes sure it exists.

#include <QStringList>

class PopoverService {
public:
    static PopoverService& shared();

    // Drops the in-memory data of these plugins (their folders were reloaded).
    void clearData(const QStringList& identifiers);

private:
    PopoverService() = default;
};
