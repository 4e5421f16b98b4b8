#!/usr/bin/python3
"""The Plugins pane of two builds in the same run, in turns, as the user meets it: run by
bench/peers.sh (its "plugins-pane" figure) inside a private Xvfb display and D-Bus session,
under a window manager. Each run starts each build afresh with 50 plugins that have an icon
and 2 whose readme is a normal one (headings, code, a list, links, a 1200x800 picture), and
takes:
  - the click on the preferences' Plugins tab to the pane drawn with its icons;
  - a selection (a key in the list) to the readme shown, the web view helper started by
    it, then with the helper running (the first row, selected when the pane opens, has no
    readme, so nothing starts the helper before);
  - the proportional set size of the host and of the helper with its web engine processes,
    the Readme tab open (each process's shared pages divided among those sharing them).
"Drawn" and "shown" are read from the screen, alike for both builds: the moment the window
last changed once it showed the colour only that icon or picture has, and then stayed still.
The build that logs "Readme page shown" gets that line's time beside it. Every figure gives
both builds' medians and the median after/before ratio of each run's pair, with the load.

Usage: TAVO_BASELINE_BUILD=<build folder> plugins_pane_builds.py BUILD_DIR RUNS
"""
import os
import subprocess
import sys
import time

from Xlib import display

import peers
from peers import Keyboard, Rows, find_window, helper_running, load_now, load_text, log_stamps, median, spread

ICONS = 50
ICON_RGB = (0xD0, 0x50, 0x30)
# The two readmes' pictures: a colour each, so each selection's own page is told apart.
PICTURE_RGBS = [(0x28, 0x78, 0xA0), (0x30, 0xA0, 0x50)]
SHOWN_S = 60  # a helper started on a loaded machine may take long


def rgba(rgb):
    return bytes(rgb) + b"\xff"


peers.MADE_FILES["pane-icon"] = lambda folder, index: peers.write_png(
    os.path.join(folder, "icon.png"), 128, 128, lambda y: rgba(ICON_RGB) * 128)
peers.MADE_FILES["pane-readme"] = lambda folder, index: peers.write_png(
    os.path.join(folder, "shot.png"), 1200, 800, lambda y: rgba(PICTURE_RGBS[index]) * 1200)


def showing(picture, rgb):
    """Whether a screen picture (32 bits a pixel, blue first) has a pixel of this colour."""
    wanted = bytes(reversed(rgb))
    at = picture.find(wanted)
    while at >= 0 and at % 4:
        at = picture.find(wanted, at + 1)
    return at >= 0


def drawn(area, since, rgb, quiet=0.3):
    """Milliseconds from `since` to the area's last change once it showed the colour and
    then stayed still for `quiet`; None when the colour did not come within SHOWN_S."""
    current, seen, last = None, False, since
    while True:
        picture = area.picture()
        now = time.monotonic()
        if picture != current:
            current, last = picture, now
            seen = seen or showing(picture, rgb)
        if seen and now - last >= quiet:
            return (last - since) * 1000
        if now - since > SHOWN_S:
            return None


def pss_mb(pids):
    """The proportional set sizes of the processes, summed, in MB."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                total += sum(int(line.split()[1]) for line in rollup if line.startswith("Pss:"))
        except OSError:
            pass
    return total * 1024 / 1e6


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)


def preferences(keyboard):
    """Opens the preferences from the launcher shown at a first launch (Ctrl+,) and sends
    the launcher away, so nothing covers them; their window, or None."""
    mini = find_window(["--name", "^Plugins$"])
    if mini is None:
        return None
    xdotool("windowfocus", "--sync", mini)
    keyboard.tap("Control_L", "comma")
    prefs = find_window(["--name", "^General$"])
    if find_window(["--name", "^Plugins$"], timeout=0.1) is not None:
        xdotool("windowfocus", "--sync", mini, "key", "Escape")
    deadline = time.monotonic() + 5
    while find_window(["--name", "^Plugins$"], timeout=0.1) is not None and time.monotonic() < deadline:
        pass
    time.sleep(1)  # placed by the window manager, at rest
    return prefs


def pane_run(screen, keyboard, binary):
    subject = peers.tavo({"pane-icon": ICONS, "pane-readme": len(PICTURE_RGBS)}, binary=binary)
    try:
        if peers.started_at(subject, 60) is None:
            sys.exit(f"{binary} did not start")
        time.sleep(3)  # its plugins start
        prefs = preferences(keyboard)
        if prefs is None:
            sys.exit(f"{binary}: no preferences window")
        x, y, width, _ = peers.window_geometry(prefs)
        size = screen.screen()
        # Room for the Plugins pane, larger than the General one the window opens on.
        area = Rows(screen, x, y, min(900, size.width_in_pixels - x), min(700, size.height_in_pixels - y))
        figures = {"pane": drawn(area, keyboard.click(x + width // 2 + 78 - 195, y + 30), ICON_RGB)}
        # Its first row, selected already, takes the keyboard; its plugin has no readme.
        x, y, _, _ = peers.window_geometry(prefs)
        keyboard.click(x + 80, y + 125)
        time.sleep(1)
        figures["helper early"] = helper_running(subject)
        # Ctrl+End selects the last plugin, whose readme is the second, Up the one before.
        for keys, rgb, case in ((("Control_L", "End"), PICTURE_RGBS[1], "started"),
                                (("Up",), PICTURE_RGBS[0], "running")):
            wall = time.time()
            figures[case] = drawn(area, keyboard.tap(*keys), rgb)
            logged = [stamp for stamp in log_stamps(subject, "Readme page shown:") if stamp >= wall - 0.001]
            figures[case + " logged"] = (logged[0] - wall) * 1000 if logged else None
        time.sleep(3)  # the page and its pictures at rest
        pids = subject.pids()
        figures["host"] = pss_mb(pids[:1])
        figures["helper"] = pss_mb(pids[1:])
        figures["total"] = figures["host"] + figures["helper"]
        figures["load"] = load_now()
        return figures
    finally:
        subject.stop()


FIGURES = [("pane", f"opening the Plugins pane, {ICONS} plugins with icons: click to the pane drawn", "ms"),
           ("started", "selecting a plugin to its readme shown, helper started by the selection", "ms"),
           ("running", "selecting a plugin to its readme shown, helper running", "ms"),
           ("host", "PSS of the host, Readme tab open", "MB"),
           ("helper", "PSS of the helper and its web engine processes, Readme tab open", "MB"),
           ("total", "PSS of host and helper, Readme tab open", "MB")]


def window_manager():
    manager = subprocess.Popen(["xfwm4", "--compositor=off"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
        if "window id" in check.stdout:
            return manager
        time.sleep(0.1)
    sys.exit("the window manager did not start")


def main():
    if not peers.BASELINE:
        sys.exit("plugins-pane: TAVO_BASELINE_BUILD names the build to compare with")
    print(f"uptime at start: {subprocess.run(['uptime'], capture_output=True, text=True).stdout.strip()}")
    print(f"before: {peers.BASELINE}; after: {peers.BUILD}; {peers.RUNS} runs in turns", flush=True)
    manager = window_manager()
    screen = display.Display()
    keyboard = Keyboard()
    try:
        results = peers.interleaved(peers.RUNS, lambda binary: pane_run(screen, keyboard, binary))
    finally:
        manager.terminate()
        manager.wait()
    loads = load_text([f["load"] for figures in results.values() for f in figures])
    for key, what, unit in FIGURES:
        before = [f[key] for f in results["before"]]
        after = [f[key] for f in results["after"]]
        missing = sum(value is None for value in before + after)
        pairs = [(a, b) for a, b in zip(after, before) if a is not None and b]
        ratio = f"after/before {spread([a / b for a, b in pairs])}" if pairs else "no after/before ratio"
        print(f"{what}: before {median([v for v in before if v is not None]):.1f} {unit}, after "
              f"{median([v for v in after if v is not None]):.1f} {unit}, {ratio}"
              f"{f', {missing} not shown within {SHOWN_S} s' if missing else ''} [{loads}]", flush=True)
    for name, figures in results.items():
        logged = {case: [f[case + " logged"] for f in figures if f[case + " logged"] is not None]
                  for case in ("started", "running")}
        if logged["started"] or logged["running"]:
            print(f"{name}, selection to its log line \"Readme page shown\": helper started "
                  f"{median(logged['started']):.1f} ms, running {median(logged['running']):.1f} ms [{loads}]")
        early = sum(f["helper early"] for f in figures)
        if early:
            print(f"{name}: the helper ran before any readme was asked for in {early} of {len(figures)} runs")
    print(f"uptime at end: {subprocess.run(['uptime'], capture_output=True, text=True).stdout.strip()}")


if __name__ == "__main__":
    main()
