#include "Platform/XdgOpen.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

#include "Platform/ChildRun.h"
#include "Platform/CurrentDesktop.h"
#include "Platform/FloatingWindows.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/MainThread.h"

namespace {

// Why the desktop did not take the link; none when it did.
std::optional<QString> refusal(const ChildOutcome& outcome) {
    switch (outcome.end) {
        case ChildOutcome::End::exited:
            if (outcome.exitCode == 0) return std::nullopt;
            return QStringLiteral("xdg-open exited with status %1").arg(outcome.exitCode);
        case ChildOutcome::End::failedToStart: return QStringLiteral("xdg-open did not start: ") + outcome.startError;
        case ChildOutcome::End::crashed: return QStringLiteral("xdg-open crashed");
        default: return QStringLiteral("xdg-open was ended before it answered");
    }
}

// Whether xdg-open, under the session's desktop, hands the link to `gio open` (GNOME, MATE
// and Cinnamon have their own branch for it, picked by XDG_CURRENT_DESKTOP). That starts
// the program chosen for the link and returns without waiting for it, so the failure it
// ends with, which xdg-open reports as 4, is the desktop's: nothing to open, or no program.
bool opensThroughGio(const QString& desktop) {
    return desktopIsAnyOf(desktop, {u"GNOME", u"MATE", u"Cinnamon", u"X-Cinnamon"});
}

// Whether the user is to be told: xdg-open found nothing to open (2) or no program to open it
// with (3), `gio open` failed (4, on the desktops that use it), or xdg-open could not start.
// Other statuses may be those of the user's own program, which xdg-open waited for and which
// the user may have closed any way they like, after using it.
bool userIsTold(const ChildOutcome& outcome, bool throughGio) {
    if (outcome.end == ChildOutcome::End::failedToStart) return true;
    if (outcome.end != ChildOutcome::End::exited) return false;
    return outcome.exitCode == 2 || outcome.exitCode == 3 || (throughGio && outcome.exitCode == 4);
}

void tellOfRefusal(const QString& shown) {
    postToMain([shown] {
        if (const auto& listener = desktopRefusalListener()) listener(shown);
    });
}

// Starts `xdg-open` found on PATH with `link`; false, without starting anything,
// when there is none. `ended` learns on the children's thread whether the desktop
// took the link; a refusal is logged and told here, naming the link as `shown`.
bool handOver(const QString& link, const QString& shown, std::function<void(bool opened)> ended) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        logError(QStringLiteral("No xdg-open on PATH to open ") + shown);
        tellOfRefusal(shown);
        return false;
    }
    // A hand-off: `xdg-open` may wait for the program it starts, which is the user's.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const bool throughGio = opensThroughGio(environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")));
    ChildRun::start({.program = xdgOpen, .arguments = {link}, .environment = environment, .handOff = true},
                    [shown, throughGio, ended = std::move(ended)](const ChildOutcome& outcome) {
                        const std::optional<QString> reason = refusal(outcome);
                        if (reason) {
                            logError(QStringLiteral("The desktop did not open %1: %2").arg(shown, *reason));
                            if (userIsTold(outcome, throughGio)) tellOfRefusal(shown);
                        }
                        if (ended) ended(!reason);
                    });
    // The program's window must not open under ours.
    postToMain(lowerFloatingWindowsUntilActive);
    return true;
}

}  // namespace

void openWithDesktop(const QString& link, std::function<void(bool opened)> finished) {
    const auto report = [finished = std::move(finished)](bool opened) {
        postToMain([finished, opened] { finished(opened); });
    };
    if (!handOver(link, loggableURL(link), report)) report(false);
}

bool openWithDesktop(const QUrl& url) {
    // A relative path could read as an option of xdg-open; nothing opens one on purpose.
    if (!url.isValid() || url.isRelative() || (url.isLocalFile() && !QDir::isAbsolutePath(url.toLocalFile()))) {
        logError(QStringLiteral("Not an address the desktop can open: ") + loggableURL(url.toString()));
        return false;
    }
    if (const auto& standIn = desktopStandIn()) return standIn(url);
    if (url.isLocalFile()) return handOver(url.toLocalFile(), escapedControlCharacters(url.toLocalFile()), nullptr);
    const QString link = url.toString(QUrl::FullyEncoded);
    return handOver(link, loggableURL(link), nullptr);
}

std::function<void(const QString& shown)>& desktopRefusalListener() {
    static std::function<void(const QString&)> listener;
    return listener;
}

std::function<bool(const QUrl&)>& desktopStandIn() {
    static std::function<bool(const QUrl&)> standIn;
    return standIn;
}
