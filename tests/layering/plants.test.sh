#!/usr/bin/env bash
# The layering check finds what it is meant to find: on a copy of src/ it passes,
# and with each violation below planted in the copy it fails, naming the file and
# line of every plant and nothing else.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check=$here/scripts/check-layering.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/src" "$work/src"

if ! "$check" "$work/src" >"$work/clean.out"; then
    echo "the check fails on the unplanted copy:" >&2
    cat "$work/clean.out" >&2
    exit 1
fi

# Each plant: the folder it goes into | its text, the violation on line 2 ("\n"
# between lines) | what the finding on that line says.
plants=(
    'Mini|void f();\nvoid g() { system("true"); }|process start'
    'Service|void f();\nvoid g() { std::system("true"); }|process start'
    'Popover|void f();\nvoid g() { if (fork() == 0) return; }|process start'
    'Console|char* const argv[] = {nullptr};\nvoid g() { execvp("true", argv); }|process start'
    'Feed|void f();\nFILE* g() { return popen("ls", "r"); }|process start'
    'Preferences|void f();\nvoid g(QProcess& process);|process start'
    'MenuBar|template <typename S> S& sharedInstance();\nvoid g() { sharedInstance<int>(); }|shared() outside the wiring'
    'Plugin/JSEngine/Handler|void f();\nvoid g() { sharedInstance<int>(); }|shared() in a native module'
    'Plugin/JSEngine/Handler|void f();\nvoid g() { NotificationCenter::defaultCenter().post("x"); }|process-wide accessor'
    'Plugin/JSEngine/Handler|void f();\nvoid g() { UserDefaults::standard().remove({}); }|process-wide accessor'
    'Plugin/JSEngine/Handler|void f();\nvoid g() { generalClipboard().setContent(nullptr); }|process-wide accessor'
    'Plugin/JSEngine/Handler|void f();\nbool g() { return currentAppearance() == Appearance::dark; }|process-wide accessor'
    'Preferences|void f();\nbool g() { return currentAppearance () == Appearance::dark; }|process-wide accessor outside the wiring'
    'App|void f();\nbool g() { return currentAppearance() == Appearance::dark; }|process-wide accessor outside the wiring'
    'Popover|void f();\nstd::function<Appearance()> g() { return currentAppearance; }|appearance accessor handed on'
    'Mini|void f();\nvoid g() { NotificationCenter::defaultCenter().post("x"); }|process-wide accessor outside the wiring'
    'Util|void f();\nQVariant g() { return UserDefaults::standard().object("k"); }|process-wide accessor outside the wiring'
    'App|void f();\nvoid g() { generalClipboard().setContent(nullptr); }|process-wide accessor outside the wiring'
    'Service|void f();\nvoid g() { sharedInstance<int>(); }|shared() called in a service'
    'Mini|void f();\nvoid g() { VxApp::shared(); }|shared() outside the wiring'
    'Mini|// the shell\n#include "../App/AppShell.h"|may not include'
    'Popover|// the shell\n#include <App/AppShell.h>|may not include'
    'Mini|// the shell\n#include "App/AppShell.h"|may not include'
    'Plugin/JSEngine|// a module, named from the engine'"'"'s folder\n#include "Handler/TavoHandler.h"|may not include'
    'SystemMonitor|void f();\nconst char* kStatus = "/pr"\n    "oc/self/status";|/proc read'
    'Util|void f();\nconst char* kStatus = "/proc" "/self/status";|/proc read'
    'Service|void f();\nconst char* kStatus = "/proc/self/status";|/proc read'
    'Mini|void f();\n#include <xcb/xcb.h>|xcb outside'
    'Service|void f();\nclass QDBusConnection; void g(QDBusConnection&);|D-Bus outside'
    'Preferences|void f();\nclass QDesktopServices;|QDesktopServices outside'
)
expected=()
for index in "${!plants[@]}"; do
    IFS='|' read -r folder text finding <<<"${plants[$index]}"
    file=$folder/LayeringPlant$index.cpp
    printf '%b\n' "$text" >"$work/src/$file"
    expected+=("src/$file:2: |$finding")
done

if "$check" "$work/src" >"$work/planted.out"; then
    echo "the check passes with the plants in place" >&2
    exit 1
fi
status=0
for entry in "${expected[@]}"; do
    IFS='|' read -r place finding <<<"$entry"
    grep -F "$place" "$work/planted.out" | grep -qF "$finding" || { echo "not found: $place$finding" >&2; status=1; }
done
findings=$(grep -c '^src/' "$work/planted.out" || true)
if ((findings != ${#plants[@]})); then
    echo "$findings findings for ${#plants[@]} plants:" >&2
    status=1
fi
((status == 0)) || cat "$work/planted.out" >&2
exit $status
