#pragma once
// Puts the displays to sleep or wakes them through the X server's DPMS
// extension, on a connection of its own. Any thread.
#include <QByteArray>
#include <optional>

// False when there is no X server or it has no DPMS; `display` empty means $DISPLAY.
bool setDisplaysAsleep(bool asleep, const QByteArray& display = {});

// Whether the X server reports its displays off; nothing without DPMS.
std::optional<bool> displaysAsleep(const QByteArray& display = {});
