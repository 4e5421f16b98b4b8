#!/usr/bin/python3
"""Side-by-side figures of tavo and CopyQ, run by bench/peers.sh inside a private
Xvfb display and D-Bus session. Each run starts every subject afresh in a home
of its own, in turns (tavo, CopyQ, tavo with 20 plugins), so a load peak on the
shared machine falls on both. Ratios are tavo/peer, the median of per-run ratios.

Usage: peers.py BUILD_DIR RUNS [web-popover]   (web-popover: that figure alone, no peer)
"""
import json
import os
import select
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

BUILD = sys.argv[1]
RUNS = int(sys.argv[2])
ONLY = sys.argv[3] if len(sys.argv) > 3 else None
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAVO = os.path.join(BUILD, "src", "tavo")
WATCHER = os.path.join(BUILD, "tests", "sni-test-watcher")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "plugins")
WAIT_S = 30


class Watcher:
    """The tests' status-notifier watcher; remembers when each line arrived."""

    def __init__(self):
        self.process = subprocess.Popen([WATCHER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        if self.wait(lambda line: line == "ready", 0, 1) is None:
            sys.exit("the status-notifier watcher did not start")

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append((time.monotonic(), line.rstrip("\n")))
                self.changed.notify_all()

    def wait(self, matches, since, count, timeout=WAIT_S):
        """Time of the count-th line after `since` that matches, or None."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                hits = [stamp for stamp, line in self.lines if stamp >= since and matches(line)]
                if len(hits) >= count:
                    return hits[count - 1]
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def registered(self, since, count):
        return self.wait(lambda line: line.startswith("registered "), since, count)

    def services(self, since):
        return [line.split()[1] for stamp, line in self.lines if stamp >= since and line.startswith("registered ")]

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()


class Subject:
    """One program started in a fresh home; stopped with every process it started."""

    def __init__(self, argv, prepare=None):
        self.home = tempfile.mkdtemp(prefix="peers-")
        self.env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=self.home + "/data",
                        XDG_CACHE_HOME=self.home + "/cache", XDG_CONFIG_HOME=self.home + "/config",
                        XDG_RUNTIME_DIR=self.home + "/runtime")
        for key in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(self.env[key], mode=0o700)
        if prepare:
            prepare(self)
        self.started = time.monotonic()
        self.process = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)

    def pids(self):
        """This program and every process below it."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    continue
                children.setdefault(parent, []).append(int(entry))
        found = [self.process.pid]
        for pid in found:
            found.extend(children.get(pid, []))
        return found

    def rss_mb(self, whole_tree=True):
        total = 0
        for pid in self.pids() if whole_tree else [self.process.pid]:
            try:
                with open(f"/proc/{pid}/status") as status:
                    total += next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
            except (OSError, StopIteration):
                pass
        return total / 1024

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def tavo(plugins=(), count=1):
    """tavo with `count` copies of each fixture plugin and none of the shipped ones."""

    def prepare(subject):
        settings = os.path.join(subject.env["XDG_CONFIG_HOME"], "app.tavo.Tavo")
        os.makedirs(settings)
        with open(os.path.join(settings, "settings.json"), "w") as file:
            json.dump({"autoInstallPreloadedPluginsAtLaunch": False}, file)
        folder = os.path.join(subject.env["XDG_DATA_HOME"], "app.tavo.Tavo", "plugins")
        for fixture in plugins:
            for index in range(count):
                identifier = f"app.tavo.bench.{fixture}.{index}"
                shutil.copytree(os.path.join(FIXTURES, fixture), os.path.join(folder, identifier))
                config = os.path.join(folder, identifier, "config.json")
                with open(config) as file:
                    manifest = json.load(file)
                manifest["identifier"] = identifier
                with open(config, "w") as file:
                    json.dump(manifest, file)

    subject = Subject([TAVO], prepare)
    subject.items = 1 + len(plugins) * count  # the application's own item and one per plugin
    return subject


def copyq():
    subject = Subject(["copyq"])
    subject.items = 1
    return subject


def copyq_texts(subject):
    script = "var texts = []; for (var i = 0; i < size(); ++i) texts.push(str(read(i))); JSON.stringify(texts)"
    out = subprocess.run(["copyq", "eval", "--", script], env=subject.env, capture_output=True, text=True,
                         timeout=20).stdout
    return set(json.loads(out or "[]"))


def tavo_texts(subject):
    store = os.path.join(subject.env["XDG_DATA_HOME"], "app.tavo.Tavo", "data", "db.v2.sqlite")
    connection = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=5)
    try:
        return {row[0] for row in connection.execute("select string from WPasteboard")}
    finally:
        connection.close()


class ClipboardOwner:
    """Copies texts the way an ordinary client does: takes the CLIPBOARD selection
    and answers requests for it. Notes when a manager first asks for each text's
    bytes (not just its list of types): the moment it fetched the copy."""

    def __init__(self):
        self.display = display.Display()
        # A manager may drop its request window before the answer arrives; that costs nothing here.
        self.display.set_error_handler(lambda *_: None)
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        atom = self.display.intern_atom
        self.clipboard = atom("CLIPBOARD")
        self.targets = atom("TARGETS")
        self.utf8 = atom("UTF8_STRING")
        self.text_targets = {self.utf8, Xatom.STRING, atom("TEXT"), atom("text/plain"),
                             atom("text/plain;charset=utf-8")}
        self.text = b""
        self.fetched = None

    def copy(self, text):
        self.text = text.encode()
        self.fetched = None
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.display.flush()
        return time.monotonic()

    def serve(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            while self.display.pending_events():
                self._answer(self.display.next_event())
            left = deadline - time.monotonic()
            if left <= 0:
                return
            select.select([self.display.fileno()], [], [], left)
            self.display.pending_events()  # reads what arrived

    def _answer(self, request):
        if request.type != X.SelectionRequest:
            return
        property = request.property or request.target
        if request.target == self.targets:
            request.requestor.change_property(property, Xatom.ATOM, 32, [self.targets, *self.text_targets])
        elif request.target in self.text_targets:
            if self.fetched is None:
                self.fetched = time.monotonic()
            request.requestor.change_property(property, self.utf8, 8, self.text)
        else:
            property = X.NONE
        request.requestor.send_event(event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=property))
        self.display.flush()


def first_seen(texts_of, subject, text, since, timeout=5):
    """When `text` first shows among the subject's stored texts, polled every 2 ms."""
    deadline = since + timeout
    while time.monotonic() < deadline:
        try:
            if text in texts_of(subject):
                return time.monotonic()
        except sqlite3.Error:
            pass
        time.sleep(0.002)
    return None


def copy_latencies(owner, subject, run, stored_texts=None, copies=15):
    """Milliseconds from each copy to its fetch, and to its row where the store can be read."""
    fetched, recorded = [], []
    for index in range(copies):
        text = f"peers {run} latency {index} {time.time_ns()}"
        copied = owner.copy(text)
        if stored_texts:
            holder = {}
            poll = threading.Thread(target=lambda: holder.update(at=first_seen(stored_texts, subject, text, copied)))
            poll.start()
        owner.serve(0.4)
        if owner.fetched is not None:
            fetched.append((owner.fetched - copied) * 1000)
        if stored_texts:
            poll.join()
            if holder.get("at") is not None:
                recorded.append((holder["at"] - copied) * 1000)
    return fetched, recorded


def burst_kept(owner, texts_of, subject, run, copies=30, apart=0.2):
    texts = [f"peers {run} burst {index} {time.time_ns()}" for index in range(copies)]
    for text in texts:
        owner.copy(text)
        owner.serve(apart)
    owner.serve(1.0)
    return len(set(texts) & texts_of(subject))


def p95(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(0.95 * (len(ordered) - 1)))] if ordered else float("nan")


def median(values):
    return statistics.median(values) if values else float("nan")


def ratio_line(name, ours, theirs, unit, target=None):
    """Medians of both and the median of per-run ratios."""
    ratios = [a / b for a, b in zip(ours, theirs) if b]
    line = f"{name}: tavo {median(ours):.1f} {unit}, peer {median(theirs):.1f} {unit}, ratio {median(ratios):.2f}"
    if target is not None:
        line += f" (target <= {target}: {'met' if median(ratios) <= target else 'not met'})"
    print(line, flush=True)


def settle(subject, watcher, seconds=3):
    """Waits for every item of the subject and a quiet moment; the start-to-item time in ms or None."""
    shown = watcher.registered(subject.started, subject.items)
    if shown is None:
        return None
    time.sleep(seconds)
    return (shown - subject.started) * 1000


def clipboard_manager(subject, watcher, owner, run, texts_of, row_texts=None):
    """A clipboard manager's start to its item, idle memory, copy latencies and burst; then stops it."""
    started = settle(subject, watcher)
    if started is None:
        sys.exit("a tray item did not show")
    idle = subject.rss_mb()
    fetched, recorded = copy_latencies(owner, subject, run, row_texts)
    figures = {"start": started, "rss": idle, "fetch": fetched, "row": recorded,
               "kept": burst_kept(owner, texts_of, subject, run)}
    subject.stop()
    return figures


def main():
    print(f"load average at start: {open('/proc/loadavg').read().strip()}", flush=True)
    watcher = Watcher()
    if ONLY == "web-popover":
        web_popover_memory(watcher, runs=RUNS)
        print(f"load average at end: {open('/proc/loadavg').read().strip()}")
        return
    owner = ClipboardOwner()
    ours, theirs, start20, rss20 = [], [], [], []
    for run in range(RUNS):
        ours.append(clipboard_manager(tavo(), watcher, owner, run, tavo_texts, tavo_texts))
        theirs.append(clipboard_manager(copyq(), watcher, owner, run, copyq_texts))
        subject = tavo(["menubar-text"], 20)
        started = settle(subject, watcher)
        if started is None:
            sys.exit("tavo's 20 plugin items did not show")
        start20.append(started)
        rss20.append(subject.rss_mb())
        subject.stop()
        print(f"run {run + 1}/{RUNS} done; load average {open('/proc/loadavg').read().strip()}", flush=True)

    def each(results, key):
        return [figure[key] for figure in results]

    def every(results, key):
        return [value for figure in results for value in figure[key]]

    version = subprocess.run(["copyq", "--version"], capture_output=True, text=True).stdout.splitlines()[:1]
    print(f"\n{RUNS} interleaved runs; peer: {' '.join(version) or 'CopyQ'}")
    ratio_line("start to tray item, 0 plugins", each(ours, "start"), each(theirs, "start"), "ms", 0.6)
    ratio_line("start to all 21 items, 20 JS plugins", start20, each(theirs, "start"), "ms", 1.0)
    ratio_line("idle RSS, 0 plugins (all processes)", each(ours, "rss"), each(theirs, "rss"), "MB", 0.7)
    ratio_line("idle RSS, 20 JS plugins (all processes)", rss20, each(theirs, "rss"), "MB", 1.0)
    for name, results in (("tavo", ours), ("CopyQ", theirs)):
        fetched = every(results, "fetch")
        print(f"copy -> fetched by {name}: median {median(fetched):.1f} ms, p95 {p95(fetched):.1f} ms "
              f"({len(fetched)} copies)")
    rows = every(ours, "row")
    print(f"copy -> row stored by tavo: median {median(rows):.1f} ms, p95 {p95(rows):.1f} ms "
          f"({len(rows)} copies, polled every 2 ms)")
    print(f"p95 copy -> recorded, tavo's stored row against CopyQ's fetch: ratio "
          f"{p95(rows) / p95(every(theirs, 'fetch')):.2f} (target <= 1.0)")
    print(f"30 copies 200 ms apart, kept: tavo {each(ours, 'kept')}, CopyQ {each(theirs, 'kept')}")

    web_popover_memory(watcher, median(each(theirs, "rss")))
    print(f"load average at end: {open('/proc/loadavg').read().strip()}")


def plugin_item(watcher, subject, title):
    """The service of the subject's item with this title."""
    for service in watcher.services(subject.started):
        asked = time.monotonic()
        watcher.send(f"get {service} Title")
        if watcher.wait(lambda line: line == f"property {service} Title {title}", asked, 1, 2) is not None:
            return service
    sys.exit(f"no item titled {title}")


def web_popover_memory(watcher, copyq_rss=None, runs=3):
    """Memory of tavo and every process below it (the web view helper and the web engine's
    own) before a web popover, while it is shown, and after it closed and its page was
    dropped, which ends the helper."""
    before, shown, after = [], [], []
    for _ in range(runs):
        subject = tavo(["web-popover-open"])
        if settle(subject, watcher) is None:
            sys.exit("the web popover plugin's item did not show")
        before.append(subject.rss_mb())
        service = plugin_item(watcher, subject, "Web Page")
        watcher.send(f"activate {service} 10 10")
        time.sleep(6)  # the helper starts, the page loads and paints
        shown.append(subject.rss_mb())
        watcher.send(f"activate {service} 10 10")  # a click on the open popover's item closes it
        time.sleep(1)
        # The item's menu (the plugin's name, Options, Refresh, ...): Refresh reloads the
        # plugin, which drops its cached page.
        watcher.send(f"menu {service} 10 10")
        time.sleep(1)
        subprocess.run(["xdotool", "key", "Down", "Down", "Down", "Return"], check=True)
        time.sleep(3)
        after.append(subject.rss_mb())
        subject.stop()
    print(f"web popover, {runs} runs, tavo and its helper processes: before {median(before):.1f} MB, "
          f"shown {median(shown):.1f} MB ({median(shown) / median(before):.2f}x before), "
          f"closed and its page dropped {median(after):.1f} MB ({median(after) / median(before):.2f}x before; "
          f"target <= 1.10: {'met' if median(after) <= 1.1 * median(before) else 'not met'})", flush=True)
    if copyq_rss:
        print(f"web popover closed and dropped against CopyQ's idle RSS: {median(after) / copyq_rss:.2f}x")


if __name__ == "__main__":
    main()
