#include "Platform/XdgOpen.h"

#include "Platform/ChildRun.h"
#include "Util/MainThread.h"

void openWithDesktop(const QString& link, std::function<void(bool opened)> finished) {
    // A hand-off: `xdg-open` may wait for the program it starts, which is the user's.
    ChildRun::start({.program = QStringLiteral("xdg-open"),
                     .arguments = {link},
                     .environment = QProcessEnvironment::systemEnvironment(),
                     .handOff = true},
                    [finished = std::move(finished)](const ChildOutcome& outcome) {
                        const bool opened = outcome.end == ChildOutcome::End::exited && outcome.exitCode == 0;
                        postToMain([finished, opened] { finished(opened); });
                    });
}
