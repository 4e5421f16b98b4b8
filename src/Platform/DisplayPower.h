#pragma once
// Puts the displays to sleep or wakes them through the X server's DPMS
// extension, on a connection of its own. Any thread. A server with DPMS
// switched off (no blanking) gets it switched on only for the sleep, and off
// again once the displays are awake (the wake call, or the user's input,
// looked for every second on the main thread).
#include <QByteArray>
#include <optional>

// False when there is no X server or it has no DPMS; `display` empty means $DISPLAY.
bool setDisplaysAsleep(bool asleep, const QByteArray& display = {});

// Whether the X server reports its displays off; nothing without DPMS.
std::optional<bool> displaysAsleep(const QByteArray& display = {});
