#pragma once
// Hands a link to the program the desktop chose for its kind (the mail
// program for "mailto:"), through `xdg-open` found on PATH. A hand-off
// (Platform/ChildRun.h): the program it opens is the user's and is never ended.
#include <QString>
#include <functional>

// Starts `xdg-open` with the link as its one argument, no shell in between, and
// returns at once. Later, on the main thread, `finished` learns whether the
// desktop took the link: false when `xdg-open` is missing, cannot start, crashes
// or exits with a failure. Main thread.
void openWithDesktop(const QString& link, std::function<void(bool opened)> finished);
