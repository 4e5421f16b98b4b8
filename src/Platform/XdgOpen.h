#pragma once
// Hands a link to the program the desktop chose for its kind (the mail
// program for "mailto:", the file manager for a folder), through `xdg-open`
// found on PATH. A hand-off (Platform/ChildRun.h): the program it opens is the
// user's and is never ended. Every link the application opens goes through here.
// The program's window must not open under ours: each hand-off lowers the
// application's floating windows until it is active again (Platform/FloatingWindows.h).
// What the desktop did not open is logged and told to `desktopRefusalListener()`.
#include <QString>
#include <QUrl>
#include <functional>

// Starts `xdg-open` with the link as its one argument, no shell in between, and
// returns at once. Later, on the main thread, `finished` learns whether the
// desktop took the link: false when `xdg-open` is missing, cannot start, crashes
// or exits with a failure. Any thread.
void openWithDesktop(const QString& link, std::function<void(bool opened)> finished);

// The same for an absolute URL (a local file as its path), answering at once
// whether the desktop was asked: false for an invalid URL, a relative one (or a
// file URL with a relative path) and when no `xdg-open` is on PATH. A refusal
// that comes later is logged. Any thread.
bool openWithDesktop(const QUrl& url);

// While set, learns on the main thread of each link or file the desktop did not
// open (no `xdg-open`, it did not start, or it found nothing to open or no program
// for it: statuses 2 and 3, and 4 under GNOME, MATE and Cinnamon, where `xdg-open`
// hands the link to `gio open`; other statuses may be the user's own program's, which
// `xdg-open` waited for), named as the log names it: a file by its path, a link without
// its query. The application tells the user there.
std::function<void(const QString& shown)>& desktopRefusalListener();

// While set, openWithDesktop(QUrl) gives every URL it would open to this instead
// and answers what it answers: tests see what would open, and nothing starts.
std::function<bool(const QUrl&)>& desktopStandIn();
