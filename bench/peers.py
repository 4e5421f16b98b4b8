#!/usr/bin/python3
"""Side-by-side figures of tavo against CopyQ and rofi, run by bench/peers.sh inside a
private Xvfb display and D-Bus session. Each run starts every subject afresh in a home
of its own, in turns (tavo bare, tavo as first met, CopyQ, tavo with 20 ticking
plugins), so a load peak on the shared machine falls on all. Ratios are tavo/peer,
the median of per-run ratios.

Memory is the whole process tree's unique physical pages (each page mapped by any of
its processes counted once, from /proc/PID/pagemap), so libraries two processes of one
program share count once and pages shared with other programs count in full; CPU is
the whole tree's user and system time from /proc/PID/stat. A panel-like watcher reads
an item's title, tool tip and picture back on every change signal, as panels do. Keys
are sent through XTest from this process, and the launchers' rows are read back whole
from the screen. Every figure carries the load averages it was taken under.

Usage: peers.py BUILD_DIR RUNS [web-popover|ticking|pictures|keystroke|history|builds]   (one figure alone)
With TAVO_BASELINE_BUILD set to another build folder, the single figures are taken
for both builds in turns ("before" and "after"); "builds" takes the figures that compare
two builds alone (start to all items and to the last plugin's first title with 20 and 50
ticking plugins, their memory and CPU, the hot key to the launcher's first pixel with 50,
idle and with 8 busy loops) and prints their after/before ratios.
"""
import array
import bisect
import contextlib
import hashlib
import json
import os
import select
import shutil
import signal
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import uuid
import zlib

from Xlib import X, XK, Xatom, display
from Xlib.ext import xtest
from Xlib.protocol import event

BUILD = sys.argv[1]
RUNS = int(sys.argv[2])
ONLY = sys.argv[3] if len(sys.argv) > 3 else None
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAVO = os.path.join(BUILD, "src", "tavo")
BASELINE = os.environ.get("TAVO_BASELINE_BUILD")
WATCHER = os.path.join(BUILD, "tests", "sni-test-watcher")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "plugins")
BENCH_PLUGINS = os.path.join(ROOT, "bench", "plugins")
WAIT_S = 30
PAGE = os.sysconf("SC_PAGE_SIZE")
HZ = os.sysconf("SC_CLK_TCK")


class Watcher:
    """The tests' status-notifier watcher; remembers when each line arrived."""

    def __init__(self):
        self.process = subprocess.Popen([WATCHER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = []
        self.changed = threading.Condition()
        self.writing = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        if self.wait(lambda line: line == "ready", 0, 1) is None:
            sys.exit("the status-notifier watcher did not start")

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            with self.changed:
                self.lines.append((time.monotonic(), line))
                self.changed.notify_all()
            if line.startswith("registered "):
                # A panel reads a new item's properties: a label set before the item registered
                # came with no signal the watcher saw.
                self.send(f"get {line.split()[1]} XAyatanaLabel")

    def _since(self, since):
        """The lines from `since` on (they arrive in order of time)."""
        return self.lines[bisect.bisect_left(self.lines, (since,)):]

    def wait(self, matches, since, count, timeout=WAIT_S):
        """Time of the count-th line after `since` that matches, or None."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                hits = [stamp for stamp, line in self._since(since) if matches(line)]
                if len(hits) >= count:
                    return hits[count - 1]
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def registered(self, since, count):
        return self.wait(lambda line: line.startswith("registered "), since, count)

    def services(self, since):
        return [line.split()[1] for stamp, line in self._since(since) if line.startswith("registered ")]

    def titled(self, since, count, timeout=WAIT_S):
        """The moment the count-th item registered after `since` first showed a title (a
        label that is not empty: its change signal, or the read at its registration), or None."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                items, first = set(), {}
                for stamp, line in self._since(since):
                    kind, service, rest = (line.split(" ", 2) + ["", ""])[:3]
                    if kind == "registered":
                        items.add(service)
                    elif service in items and service not in first and (
                            (kind == "label" and rest) or (kind == "property" and rest.startswith("XAyatanaLabel ")
                                                           and rest != "XAyatanaLabel ")):
                        first[service] = stamp
                if len(first) >= count:
                    return sorted(first.values())[count - 1]
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def send(self, command):
        with self.writing:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()

    def follow(self):
        """From now on reads every changed property back, as a panel does."""
        self.send("follow")

    def signals(self):
        """The items' change signals since the last call, by name."""
        asked = time.monotonic()
        self.send("signals")
        if self.wait(lambda line: line.startswith("signals"), asked, 1) is None:
            return {}
        line = [text for stamp, text in self._since(asked) if text.startswith("signals")][0]
        return {name: int(count) for name, count in (word.split("=") for word in line.split()[1:])}

    def readback(self):
        """(count, p50, p95, max) in ms of the reads since the last call."""
        asked = time.monotonic()
        self.send("readback")
        if self.wait(lambda line: line.startswith("readback "), asked, 1) is None:
            return (0, float("nan"), float("nan"), float("nan"))
        line = [text for stamp, text in self._since(asked) if text.startswith("readback ")][0]
        count, p50, p95, most = line.split()[1:]
        return (int(count), float(p50), float(p95), float(most))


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
        self.started_wall = time.time()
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

    def tree_mb(self):
        """Unique physical pages of this program and every process below it, in MB."""
        frames = set()
        for pid in self.pids():
            frames |= resident_frames(pid)
        return len(frames) * PAGE / 1e6

    def cpu_seconds(self):
        """User and system time of this program and every process below it."""
        total = 0
        for pid in self.pids():
            try:
                with open(f"/proc/{pid}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                total += (int(fields[11]) + int(fields[12])) / HZ
            except (OSError, IndexError, ValueError):
                pass
        return total

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def resident_frames(pid):
    """The physical page frames a process has mapped (root reads frame numbers)."""
    frames = set()
    try:
        with open(f"/proc/{pid}/smaps") as smaps, open(f"/proc/{pid}/pagemap", "rb") as pagemap:
            start = end = None
            for line in smaps:
                first = line.split(None, 1)[0]
                if "-" in first and not first.endswith(":"):
                    start, end = (int(part, 16) for part in first.split("-"))
                elif first == "Rss:" and int(line.split()[1]) > 0:
                    # Only ranges with something resident: the web engine reserves terabytes.
                    pagemap.seek(start // PAGE * 8)
                    entries = array.array("Q")
                    entries.frombytes(pagemap.read((end - start) // PAGE * 8))
                    frames.update(entry & ((1 << 55) - 1) for entry in entries if entry >> 63)
    except (OSError, ValueError):
        pass
    return frames


def tavo(plugins=(), count=1, shipped=False, binary=TAVO):
    """tavo with `count` copies of each fixture plugin (or, `plugins` a dict, the copies
    it gives each); with the shipped plugins as a first launch installs them, or none of them."""
    copies = plugins if isinstance(plugins, dict) else dict.fromkeys(plugins, count)

    def prepare(subject):
        settings = os.path.join(subject.env["XDG_CONFIG_HOME"], "app.tavo.Tavo")
        os.makedirs(settings)
        if not shipped:
            with open(os.path.join(settings, "settings.json"), "w") as file:
                json.dump({"autoInstallPreloadedPluginsAtLaunch": False}, file)
        folder = os.path.join(subject.env["XDG_DATA_HOME"], "app.tavo.Tavo", "plugins")
        for fixture, fixture_copies in copies.items():
            source = os.path.join(BENCH_PLUGINS, fixture)
            if not os.path.isdir(source):
                source = os.path.join(FIXTURES, fixture)
            for index in range(fixture_copies):
                identifier = f"app.tavo.bench.{fixture}.{index}"
                shutil.copytree(source, os.path.join(folder, identifier))
                if fixture in MADE_FILES:
                    MADE_FILES[fixture](os.path.join(folder, identifier), index)
                config = os.path.join(folder, identifier, "config.json")
                with open(config) as file:
                    manifest = json.load(file)
                manifest["identifier"] = identifier
                with open(config, "w") as file:
                    json.dump(manifest, file)

    subject = Subject([binary], prepare)
    subject.items = 1 + sum(copies.values())  # the application's own item and one per plugin
    subject.shipped = shipped
    return subject


def write_png(path, width, height, row_at):
    """An 8-bit RGBA PNG; `row_at(y)` gives a row's bytes, four a pixel."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + row_at(y) for y in range(height))
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write_pictures(folder, count=200):
    """pictures/0.png ... : 32-pixel PNGs, each a bar of its own height and place."""
    os.makedirs(folder)
    for number in range(count):
        height, left = number % 28 + 4, number // 28 * 3
        write_png(os.path.join(folder, f"{number}.png"), 32, 32,
                  lambda y: b"".join(b"\x20\x40\x60" + (b"\xff" if left <= x < left + 8 and y >= 32 - height else b"\0")
                                     for x in range(32)))


# Files made in each copy of a fixture plugin, by the fixture's name: given the copy's
# folder and its number.
MADE_FILES = {"menubar-pictures": lambda folder, index: write_pictures(os.path.join(folder, "pictures"))}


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
    bytes (not just its list of types): the moment it fetched the copy. Ownership is taken
    at a server time; a request stamped earlier was made for the text owned before and is
    refused, as ordinary clients do, and not counted as a fetch of the new one. (A request
    stamped CurrentTime cannot be placed and is counted.)"""

    def __init__(self):
        self.display = display.Display()
        # A manager may drop its request window before the answer arrives; that costs nothing here.
        self.display.set_error_handler(lambda *_: None)
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                                               event_mask=X.PropertyChangeMask)
        atom = self.display.intern_atom
        self.stamp = atom("PEERS_STAMP")
        self.clipboard = atom("CLIPBOARD")
        self.targets = atom("TARGETS")
        self.utf8 = atom("UTF8_STRING")
        self.text_targets = {self.utf8, Xatom.STRING, atom("TEXT"), atom("text/plain"),
                             atom("text/plain;charset=utf-8")}
        self.text = b""
        self.fetched = None
        self.owned_at = X.CurrentTime

    def server_time(self):
        """The X server's time now, from a property change on the owner's window. Requests
        that arrive meanwhile are answered for the text owned until now."""
        self.window.change_property(self.stamp, Xatom.STRING, 8, b"")
        self.display.flush()
        while True:
            got = self.display.next_event()
            if got.type == X.PropertyNotify and got.atom == self.stamp:
                return got.time
            self._answer(got)

    def copy(self, text):
        owned_at = self.server_time()
        self.text = text.encode()
        self.fetched = None
        self.owned_at = owned_at
        self.window.set_selection_owner(self.clipboard, owned_at)
        self.display.flush()
        return time.monotonic()

    def _before_ownership(self, stamp):
        """Whether a request's time stamp comes before the current ownership (32-bit
        milliseconds that wrap)."""
        if stamp == X.CurrentTime or self.owned_at == X.CurrentTime:
            return False
        return 0 < (self.owned_at - stamp) & 0xFFFFFFFF < 0x80000000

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
        if self._before_ownership(request.time):
            property = X.NONE
        elif request.target == self.targets:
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


class TavoStored:
    """When a copied text shows among tavo's stored rows, the store polled every 2 ms."""

    def __init__(self, subject, text, timeout=5):
        self.at = None
        self.thread = threading.Thread(target=self._poll, args=(subject, text, timeout))
        self.thread.start()

    def _poll(self, subject, text, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if text in tavo_texts(subject):
                    self.at = time.monotonic()
                    return
            except sqlite3.Error:
                pass
            time.sleep(0.002)

    def done(self):
        return not self.thread.is_alive()


class CopyQStored:
    """When a copied text shows at the top of CopyQ's history: a script inside CopyQ
    reads its first item every millisecond and prints the time it found the text."""

    def __init__(self, subject, text, timeout=5):
        script = (f"print('ready\\n'); var wanted = {json.dumps(text)}; "
                  "while (str(read(0)) != wanted) sleep(1); print(Date.now() + '\\n');")
        self.waiter = subprocess.Popen(["copyq", "eval", "--", script], env=subject.env, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True)
        self.waiter.stdout.readline()  # it reads before the copy is made
        self.deadline = time.monotonic() + timeout
        self.at = None

    def done(self):
        if self.waiter.poll() is None and time.monotonic() < self.deadline:
            return False
        if self.waiter.returncode is None:
            self.waiter.kill()
            self.waiter.wait()
            return True
        found = self.waiter.stdout.read().split()
        if found:
            # CopyQ's clock is the wall clock: moved onto this process's monotonic one.
            self.at = time.monotonic() - (time.time() - float(found[0]) / 1000)
        return True


def copy_latencies(owner, subject, run, stored, copies=15):
    """Milliseconds from each copy to its fetch, and to its place in the subject's history
    (`stored` watches for it)."""
    fetched, recorded = [], []
    for index in range(copies):
        text = f"peers {run} latency {index} {time.time_ns()}"
        watch = stored(subject, text)
        copied = owner.copy(text)
        owner.serve(0.4)
        while not watch.done():
            owner.serve(0.02)
        if owner.fetched is not None:
            fetched.append((owner.fetched - copied) * 1000)
        if watch.at is not None:
            recorded.append((watch.at - copied) * 1000)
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


def load_now():
    """The one-minute load average."""
    with open("/proc/loadavg") as loadavg:
        return float(loadavg.read().split()[0])


def load_text(loads):
    """The load averages seen while a figure was taken."""
    return f"load {min(loads):.2f}-{max(loads):.2f}" if loads else "load ?"


def ratio_line(name, ours, theirs, unit, loads, target=None):
    """Medians of both and the median of per-run ratios, with the load they were taken under."""
    ratios = [a / b for a, b in zip(ours, theirs) if b]
    line = f"{name}: tavo {median(ours):.1f} {unit}, peer {median(theirs):.1f} {unit}, ratio {median(ratios):.2f}"
    if target is not None:
        line += f" (target <= {target}: {'met' if median(ratios) <= target else 'not met'})"
    print(f"{line} [{load_text(loads)}]", flush=True)


def settle(subject, watcher, seconds=3):
    """Waits for every item of the subject and a quiet moment; the start-to-item time in ms
    or None. As first met, tavo's shipped plugins add items of their own: it settles when
    no item came for the quiet moment."""
    shown = watcher.registered(subject.started, subject.items)
    if shown is None:
        return None
    if getattr(subject, "shipped", False):
        while True:
            known = len(watcher.services(subject.started))
            time.sleep(seconds)
            if len(watcher.services(subject.started)) == known:
                break
    else:
        time.sleep(seconds)
    return (shown - subject.started) * 1000


def shown_and_titled(subject, watcher, count, settling):
    """Milliseconds from the start of tavo with `count` plugins that set a title at once
    to all its items, and to the moment the last of those plugins' first titles reached its
    item; then waits `settling` seconds. Items may register before their scripts run: the
    titles are what users wait for."""
    shown = watcher.registered(subject.started, subject.items)
    if shown is None:
        sys.exit(f"tavo's {subject.items} items did not show")
    titled = watcher.titled(subject.started, count)
    if titled is None:
        sys.exit(f"tavo's {count} plugins' titles did not show (as the items' labels)")
    time.sleep(settling)
    return (shown - subject.started) * 1000, (titled - subject.started) * 1000


def clipboard_manager(subject, watcher, owner, run, texts_of, stored):
    """A clipboard manager's start to its item, idle memory, copy latencies and burst; then stops it."""
    started = settle(subject, watcher)
    if started is None:
        sys.exit("a tray item did not show")
    idle = subject.tree_mb()
    fetched, recorded = copy_latencies(owner, subject, run, stored)
    figures = {"start": started, "mem": idle, "fetch": fetched, "stored": recorded,
               "kept": burst_kept(owner, texts_of, subject, run), "load": load_now()}
    subject.stop()
    return figures


def idle_memory(subject, watcher):
    if settle(subject, watcher) is None:
        sys.exit("tavo's items did not show")
    figure = {"mem": subject.tree_mb(), "load": load_now()}
    subject.stop()
    return figure


def ticking(watcher, count, binary=TAVO, seconds=60, settling=3):
    """tavo with `count` plugins whose titles change every second, a panel reading every
    change back: start to all items and to the last plugin's first title, tree memory, the
    tree's share of a core from `settling` seconds after that title on, and the read-back
    times. The kernel counts CPU time in hundredths of a second: over a minute one of them
    is about 1 % of what 20 plugins cost, over 20 seconds 3 %."""
    subject = tavo(["menubar-tick"], count, binary=binary)
    started, titled = shown_and_titled(subject, watcher, count, settling)
    memory = subject.tree_mb()
    watcher.readback()  # only the reads of the measured time count
    cpu = subject.cpu_seconds()
    began = time.monotonic()
    time.sleep(seconds)
    share = (subject.cpu_seconds() - cpu) / (time.monotonic() - began) * 100
    reads = watcher.readback()
    subject.stop()
    return {"start": started, "titled": titled, "mem": memory, "cpu": share, "reads": reads[0], "p95": reads[2],
            "max": reads[3], "load": load_now()}


def builds():
    """(name, tavo program) of the builds to compare: the baseline first, when given."""
    pairs = [("after", TAVO)]
    if BASELINE:
        pairs.insert(0, ("before", os.path.join(BASELINE, "src", "tavo")))
    return pairs


def in_turns(subjects, run):
    """The subjects in the order of one run: reversed every other run, so that none always
    goes first (onto a machine that has just been quiet, or after another's leftovers)."""
    return list(subjects) if run % 2 == 0 else list(reversed(subjects))


def interleaved(runs, measure):
    """`measure(binary)` run `runs` times for each build, the builds taking turns so that the
    machine's load falls on all of them alike: each build's figures by its name."""
    results = {name: [] for name, _ in builds()}
    for run in range(runs):
        for name, binary in in_turns(builds(), run):
            results[name].append(measure(binary))
    return results


def ticking_figures(watcher, runs):
    for count in (20, 50):
        results = interleaved(runs, lambda binary: ticking(watcher, count, binary))
        for name, figures in results.items():
            cpu = [figure["cpu"] for figure in figures]
            each_run = ", ".join(f"{value:.2f}" for value in cpu)
            print(f"{count} ticking plugins ({name}, {runs} runs): start to the {count}th plugin's first title "
                  f"{median([f['titled'] for f in figures]):.0f} ms, CPU {median(cpu):.2f} % of a core "
                  f"(each run: {each_run}), read-back p95 {median([f['p95'] for f in figures]):.1f} ms, "
                  f"max {max(f['max'] for f in figures):.1f} ms ({sum(f['reads'] for f in figures)} reads "
                  f"of three properties each), memory {median([f['mem'] for f in figures]):.1f} MB "
                  f"[{load_text([f['load'] for f in figures])}]", flush=True)
        if BASELINE:
            ratio = median([a["cpu"] / b["cpu"] for a, b in zip(results["after"], results["before"])])
            loads = [f["load"] for figures in results.values() for f in figures]
            print(f"{count} ticking plugins: CPU after/before {ratio:.2f} [{load_text(loads)}]", flush=True)


def switching_pictures(watcher, count, binary=TAVO, seconds=30):
    """tavo with `count` plugins each showing a new PNG every second, a panel reading every
    change back: the tree's share of a core, and the NewIcon signals per picture shown."""
    subject = tavo(["menubar-pictures"], count, binary=binary)
    if settle(subject, watcher) is None:
        sys.exit(f"tavo's {count} picture items did not show")
    watcher.signals()  # only the signals of the measured time count
    cpu = subject.cpu_seconds()
    began = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - began
    share = (subject.cpu_seconds() - cpu) / elapsed * 100
    new_icons = watcher.signals().get("NewIcon", 0)
    subject.stop()
    return {"cpu": share, "new_icon": new_icons / (count * elapsed), "load": load_now()}


def pictures_figures(watcher, runs, count=20):
    results = interleaved(runs, lambda binary: switching_pictures(watcher, count, binary))
    for name, figures in results.items():
        cpu = [figure["cpu"] for figure in figures]
        print(f"{count} plugins switching to a new picture every second ({name}, {runs} runs): CPU "
              f"{median(cpu):.2f} % of a core (each run: {', '.join(f'{value:.2f}' for value in cpu)}), NewIcon "
              f"{median([f['new_icon'] for f in figures]):.2f} per picture shown "
              f"[{load_text([f['load'] for f in figures])}]", flush=True)
    if BASELINE:
        loads = [f["load"] for figures in results.values() for f in figures]
        for key, what in (("cpu", "CPU"), ("new_icon", "NewIcon signals")):
            ratio = median([a[key] / b[key] for a, b in zip(results["after"], results["before"]) if b[key]])
            print(f"{count} plugins switching pictures: {what} after/before {ratio:.2f} "
                  f"(target <= 1: {'met' if ratio <= 1 else 'not met'}) [{load_text(loads)}]", flush=True)


def spread(values):
    """The median of per-run ratios and their range, the noise beside it."""
    return f"{median(values):.2f} (runs {min(values):.2f}-{max(values):.2f})" if values else "?"


def build_figures(watcher, runs):
    """The figures of two builds in the same run, in turns: TAVO_BASELINE_BUILD ("before")
    against BUILD_DIR ("after"). With 20 and 50 plugins ticking every second: start to all
    items and to the last plugin's first title, the tree's unique pages and its CPU over a
    steady 30 s (long enough to hold a garbage collection); with 50: the launcher's hot key
    to its first pixel, on an idle machine and with 8 busy loops. Each line gives both
    builds' medians and the after/before ratio of each run's pair, with the load averages met."""
    if not BASELINE:
        sys.exit("builds: TAVO_BASELINE_BUILD names the build to compare with")
    print(f"\nbefore: {BASELINE}; after: {BUILD}; {runs} runs in turns", flush=True)
    for count in (20, 50):
        results = interleaved(runs, lambda binary: ticking(watcher, count, binary, seconds=30, settling=5))
        loads = [f["load"] for figures in results.values() for f in figures]
        for key, what, unit in (("start", f"start to all {count + 1} items", "ms"),
                                ("titled", f"start to the {count}th plugin's first title", "ms"),
                                ("mem", "unique pages of the process tree", "MB"),
                                ("cpu", "CPU over 30 s from 5 s after the titles", "% of a core")):
            before = [f[key] for f in results["before"]]
            after = [f[key] for f in results["after"]]
            ratios = [a / b for a, b in zip(after, before) if b]
            print(f"{count} ticking plugins, {what}: before {median(before):.1f} {unit}, after {median(after):.1f} "
                  f"{unit}, after/before {spread(ratios)} [{load_text(loads)}]", flush=True)
    screen = display.Display()
    keyboard = Keyboard()
    for busy, what in ((0, ""), (8, ", 8 busy loops running")):
        results = interleaved(runs, lambda binary: hot_key_run(watcher, screen, keyboard, binary, 50, busy))
        loads = [f["load"] for figures in results.values() for f in figures]
        times = {name: [t for f in figures for t in f["times"]] for name, figures in results.items()}
        ratios = [median(a["times"]) / median(b["times"]) for a, b in zip(results["after"], results["before"])
                  if a["times"] and b["times"]]
        print(f"hot key to the launcher's first pixel, 50 ticking plugins{what}: before median "
              f"{median(times['before']):.1f} ms, p95 {p95(times['before']):.1f} ms ({len(times['before'])} presses); "
              f"after median {median(times['after']):.1f} ms, p95 {p95(times['after']):.1f} ms "
              f"({len(times['after'])} presses); after/before {spread(ratios)} [{load_text(loads)}]", flush=True)


def main():
    print(f"load average at start: {open('/proc/loadavg').read().strip()}", flush=True)
    watcher = Watcher()
    watcher.follow()
    try:
        if ONLY == "web-popover":
            web_popover_memory(watcher, runs=RUNS)
        elif ONLY == "ticking":
            ticking_figures(watcher, RUNS)
        elif ONLY == "pictures":
            pictures_figures(watcher, RUNS)
        elif ONLY == "keystroke":
            keystroke_figures(RUNS)
        elif ONLY == "history":
            history_figures(RUNS)
        elif ONLY == "builds":
            build_figures(watcher, RUNS)
        else:
            compare(watcher)
    finally:
        # It keeps watching after its input ends; it would outlive the session.
        watcher.process.terminate()
        watcher.process.wait()
    print(f"load average at end: {open('/proc/loadavg').read().strip()}")


def compare(watcher):
    owner = ClipboardOwner()
    ours, theirs, shipped, tick20 = [], [], [], []
    steps = [lambda run: ours.append(clipboard_manager(tavo(), watcher, owner, run, tavo_texts, TavoStored)),
             lambda run: shipped.append(idle_memory(tavo(shipped=True), watcher)),
             lambda run: theirs.append(clipboard_manager(copyq(), watcher, owner, run, copyq_texts, CopyQStored)),
             lambda run: tick20.append(ticking(watcher, 20))]
    for run in range(RUNS):
        for step in in_turns(steps, run):
            step(run)
        print(f"run {run + 1}/{RUNS} done; load average {open('/proc/loadavg').read().strip()}", flush=True)

    def each(results, key):
        return [figure[key] for figure in results]

    def every(results, key):
        return [value for figure in results for value in figure[key]]

    version = subprocess.run(["copyq", "--version"], capture_output=True, text=True).stdout.splitlines()[:1]
    print(f"\n{RUNS} interleaved runs; peer: {' '.join(version) or 'CopyQ'}; memory: unique pages of the "
          f"whole process tree")
    with_peer = each(ours, "load") + each(theirs, "load")
    ratio_line("start to tray item, 0 plugins", each(ours, "start"), each(theirs, "start"), "ms", with_peer, 0.6)
    ratio_line("start to all 21 items, 20 JS plugins", each(tick20, "start"), each(theirs, "start"), "ms",
               each(tick20, "load") + each(theirs, "load"), 1.0)
    ratio_line("start to the 20th plugin's first title, 20 JS plugins", each(tick20, "titled"), each(theirs, "start"),
               "ms", each(tick20, "load") + each(theirs, "load"))
    ratio_line("idle memory, bare (shipped plugins off)", each(ours, "mem"), each(theirs, "mem"), "MB", with_peer,
               0.7)
    ratio_line("idle memory, as first met (shipped plugins on)", each(shipped, "mem"), each(theirs, "mem"), "MB",
               each(shipped, "load") + each(theirs, "load"), 1.0)
    ratio_line("memory, 20 JS plugins ticking every second", each(tick20, "mem"), each(theirs, "mem"), "MB",
               each(tick20, "load") + each(theirs, "load"), 1.0)
    cpu20 = each(tick20, "cpu")
    print(f"20 ticking plugins, panel reading title, tool tip and picture back: CPU median {median(cpu20):.2f} % "
          f"of a core (each run: {', '.join(f'{value:.2f}' for value in cpu20)}; target <= 0.7), read-back p95 "
          f"{median(each(tick20, 'p95')):.1f} ms [{load_text(each(tick20, 'load'))}]")
    # Like for like: the moment each asked for the copy's bytes, and the moment the copy
    # took its place in the history (tavo: its row in the store; CopyQ: its first item).
    for step, key in (("fetched", "fetch"), ("in the history", "stored")):
        mine, peer = every(ours, key), every(theirs, key)
        print(f"copy -> {step}: tavo median {median(mine):.1f} ms, p95 {p95(mine):.1f} ms ({len(mine)} copies); "
              f"CopyQ median {median(peer):.1f} ms, p95 {p95(peer):.1f} ms ({len(peer)} copies); p95 ratio "
              f"{p95(mine) / p95(peer):.2f} (target <= 1.0) [{load_text(with_peer)}]", flush=True)
    print(f"30 copies 200 ms apart, kept: tavo {each(ours, 'kept')}, CopyQ {each(theirs, 'kept')} "
          f"[{load_text(with_peer)}]")

    web_popover_memory(watcher, median(each(theirs, "mem")))
    keystroke_figures(RUNS)
    history_figures(RUNS)


def plugin_item(watcher, subject, title):
    """The service of the subject's item with this title."""
    for service in watcher.services(subject.started):
        asked = time.monotonic()
        watcher.send(f"get {service} Title")
        if watcher.wait(lambda line: line == f"property {service} Title {title}", asked, 1, 2) is not None:
            return service
    sys.exit(f"no item titled {title}")


def helper_running(subject):
    for pid in subject.pids():
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() == "tavo-webview":
                    return True
        except OSError:
            pass
    return False


def web_popover_run(watcher, binary):
    """Memory of tavo and every process below it (the web view helper and the web engine's
    own) before a web popover, while it is shown, once it closed, and once the unused page
    was let go; and how long after closing the helper ended (None: it did not within 120 s)."""
    subject = tavo(["web-popover-open"], binary=binary)
    if settle(subject, watcher) is None:
        sys.exit("the web popover plugin's item did not show")
    figures = {"before": subject.tree_mb()}
    service = plugin_item(watcher, subject, "Web Page")
    watcher.send(f"activate {service} 10 10")
    time.sleep(6)  # the helper starts, the page loads and paints
    figures["shown"] = subject.tree_mb()
    watcher.send(f"activate {service} 10 10")  # a click on the open popover's item closes it
    closed = time.monotonic()
    time.sleep(3)
    figures["closed"] = subject.tree_mb()
    while helper_running(subject) and time.monotonic() - closed < 120:
        time.sleep(0.5)
    figures["ended_s"] = None if helper_running(subject) else time.monotonic() - closed
    time.sleep(2)
    figures["later"] = subject.tree_mb()
    figures["load"] = load_now()
    subject.stop()
    return figures


def web_popover_memory(watcher, copyq_mb=None, runs=3):
    results = interleaved(runs, lambda binary: web_popover_run(watcher, binary))
    for name, figures in results.items():
        def at(key):
            return median([figure[key] for figure in figures])
        ended = [figure["ended_s"] for figure in figures]
        ended_text = ", ".join("not within 120 s" if value is None else f"{value:.0f} s" for value in ended)
        print(f"web popover ({name}, {runs} runs), tavo and its helper processes: before {at('before'):.1f} MB, "
              f"shown {at('shown'):.1f} MB, closed {at('closed'):.1f} MB ({at('closed') / at('before'):.2f}x before), "
              f"after the helper's idle end (or 120 s) {at('later'):.1f} MB ({at('later') / at('before'):.2f}x "
              f"before; target <= 1.10: {'met' if at('later') <= 1.1 * at('before') else 'not met'}); "
              f"helper ended after closing: {ended_text} [{load_text([f['load'] for f in figures])}]", flush=True)
        if copyq_mb and name == "after":
            print(f"web popover closed, after the idle end, against CopyQ's idle memory: {at('later') / copyq_mb:.2f}x "
                  f"[{load_text([f['load'] for f in figures])}]")


def window_geometry(window):
    """(x, y, width, height) of an X window by its id, or None."""
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    values = {}
    for line in out.splitlines():
        for key, name in (("Absolute upper-left X:", "x"), ("Absolute upper-left Y:", "y"), ("Width:", "w"),
                          ("Height:", "h")):
            if line.strip().startswith(key):
                values[name] = int(line.split(":")[1])
    return tuple(values[name] for name in "xywh") if len(values) == 4 else None


def find_window(arguments, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", *arguments], capture_output=True,
                               text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


class Keyboard:
    """Presses keys and clicks through XTest on one connection kept for the whole run, so
    no process starts between a key and what it shows."""

    def __init__(self):
        self.display = display.Display()

    def tap(self, *names):
        """Presses the keys in order and releases them the other way round (one key, or a
        combination such as Alt_L space); the moment they were sent."""
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        sent = time.monotonic()
        for code in codes:
            xtest.fake_input(self.display, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.flush()
        return sent

    def click(self, x, y):
        """Clicks the first button at a point of the screen; the moment it was sent."""
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        self.display.sync()
        time.sleep(0.2)  # as a user's pointer rests before the press
        sent = time.monotonic()
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.flush()
        return sent


class Rows:
    """A rectangle of the screen, read back whole."""

    def __init__(self, screen, x, y, width, height):
        self.root = screen.screen().root
        self.area = (x, y, width, height)

    def picture(self):
        return self.root.get_image(*self.area, X.ZPixmap, 0xFFFFFFFF).data

    def changes(self, before, since, quiet=0.3, limit=3.0):
        """(first, last, count): the first and last moments the area differed from what
        it showed before, each picture read against the one before it, and how many
        pictures it went through, until it stayed still for `quiet` after a change;
        (None, None, 0) when nothing changed within `limit`."""
        first = last = None
        count = 0
        current = before
        while True:
            picture = self.picture()
            now = time.monotonic()
            if picture != current:
                current = picture
                first = first or now
                last = now
                count += 1
            if now - (last or since) >= (quiet if last else limit):
                return first, last, count


def key_to_rows(keyboard, rows, letters, settle=1.0):
    """For each key: milliseconds to the first and to the last changed pixel of the rows
    (the rows complete: nothing changes for a while after it), and the pictures seen
    between; each letter is typed into an empty field and taken back. The launcher
    first gets a moment to finish starting, as it has when a user types."""
    time.sleep(settle)
    times = []
    for letter in letters:
        before = rows.picture()
        pressed = keyboard.tap(letter)
        first, last, pictures = rows.changes(before, pressed)
        if first is not None:
            times.append(((first - pressed) * 1000, (last - pressed) * 1000, pictures))
        undone = rows.picture()
        rows.changes(undone, keyboard.tap("BackSpace"))
    return times


def add_applications(subject):
    """The same launchable programs for both launchers, on top of the machine's own."""
    folder = os.path.join(subject.env["XDG_DATA_HOME"], "applications")
    os.makedirs(folder)
    for index, name in enumerate(["Alder Notes", "Birch Browser", "Cedar Mail", "Dogwood Player", "Elm Editor",
                                  "Fir Files", "Ginkgo Terminal", "Hazel Calendar", "Ivy Chat", "Juniper Maps"]):
        with open(os.path.join(folder, f"org.example.App{index}.desktop"), "w") as entry:
            entry.write(f"[Desktop Entry]\nType=Application\nName={name}\nExec=true\n")


# tavo's field is 40 pixels high and its rows reach down to the full height, 496.
TAVO_FIELD = 40
TAVO_FULL_HEIGHT = 496
# rofi's prompt line, with its padding.
ROFI_PROMPT = 45
LETTERS = ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j"]
# rofi with icons, as tavo's rows have them, and without, as it starts by default.
ROFIS = {"rofi with icons": ["rofi", "-show", "drun", "-show-icons"], "rofi": ["rofi", "-show", "drun"]}


def tavo_launcher(binary):
    def prepare(subject):
        add_applications(subject)
        settings = os.path.join(subject.env["XDG_CONFIG_HOME"], "app.tavo.Tavo")
        os.makedirs(settings)
        with open(os.path.join(settings, "settings.json"), "w") as file:
            json.dump({"autoInstallPreloadedPluginsAtLaunch": False}, file)

    return Subject([binary], prepare)


def launcher_showings(keyboard, subject, binary, search, showings=6):
    """How many X windows the launcher used over a number of showings: Escape hides it,
    a second start of the program shows it again."""
    windows = set()
    for _ in range(showings):
        window = find_window(search)
        if window is None:
            break
        windows.add(window)
        keyboard.tap("Escape")
        deadline = time.monotonic() + 5
        while find_window(search, timeout=0.2) is not None and time.monotonic() < deadline:
            pass
        subprocess.run([binary], env=subject.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
    return len(windows)


def tavo_keystrokes(screen, keyboard, binary):
    """Key-to-rows times of tavo's launcher as it shows at a first launch, and the
    windows it used over its next showings."""
    subject = tavo_launcher(binary)
    search = ["--name", "^Plugins$"]
    try:
        window = find_window(search)
        if window is None:
            print("no launcher window", flush=True)
            return [], 0
        x, y, width, _ = window_geometry(window)
        rows = Rows(screen, x, y + TAVO_FIELD, width, TAVO_FULL_HEIGHT - TAVO_FIELD)
        times = key_to_rows(keyboard, rows, LETTERS)
        return times, launcher_showings(keyboard, subject, binary, search)
    finally:
        subject.stop()


def rofi_keystrokes(screen, keyboard, argv):
    subject = Subject(argv, add_applications)
    try:
        window = find_window(["--class", "rofi"])
        if window is None:
            print("no rofi window", flush=True)
            return []
        x, y, width, height = window_geometry(window)
        return key_to_rows(keyboard, Rows(screen, x, y + ROFI_PROMPT, width, height - ROFI_PROMPT), LETTERS)
    finally:
        subject.stop()


def keystroke_figures(runs):
    """Each round runs every build and rofi, in turns, so a change of load falls on all of them."""
    screen = display.Display()
    keyboard = Keyboard()
    ours = {name: [] for name, _ in builds()}
    windows = {name: [] for name, _ in builds()}
    theirs = {name: [] for name in ROFIS}
    loads = []
    subjects = [("tavo", name, binary) for name, binary in builds()] + [("rofi", name, argv)
                                                                        for name, argv in ROFIS.items()]
    for run in range(runs):
        for kind, name, what in in_turns(subjects, run):
            if kind == "tavo":
                times, used = tavo_keystrokes(screen, keyboard, what)
                ours[name].extend(times)
                windows[name].append(used)
            else:
                theirs[name].extend(rofi_keystrokes(screen, keyboard, what))
        loads.append(load_now())
    version = subprocess.run(["rofi", "-version"], capture_output=True, text=True).stdout.strip()
    print(f"\nkeystroke -> result rows, keys through XTest from this process, {runs} interleaved rounds of "
          f"{len(LETTERS)} letters; peer: {version or 'rofi'} [{load_text(loads)}]")
    for stage, at in (("first change", 0), ("complete", 1)):
        for name, times in ours.items():
            mine = [each[at] for each in times]
            label = f"tavo ({name})" if BASELINE else "tavo"
            line = f"  rows {stage}: {label} median {median(mine):.1f} ms, p95 {p95(mine):.1f} ms ({len(mine)} keys)"
            for peer_name, peer_times in theirs.items():
                peer = [each[at] for each in peer_times]
                line += (f"; {peer_name} median {median(peer):.1f} ms, p95 {p95(peer):.1f} ms, p95 ratio "
                         f"{p95(mine) / p95(peer):.2f}")
            print(f"{line} [{load_text(loads)}]", flush=True)
    for name, times in list(ours.items()) + list(theirs.items()):
        label = name if name in theirs else (f"tavo ({name})" if BASELINE else "tavo")
        pictures = [each[2] for each in times]
        print(f"  pictures of the rows per key: {label} median {median(pictures):.0f}, most {max(pictures, default=0)} "
              f"[{load_text(loads)}]", flush=True)
    for name, used in windows.items():
        label = f"tavo ({name})" if BASELINE else "tavo"
        print(f"  launcher windows over 6 showings, each round: {label} {used} [{load_text(loads)}]", flush=True)


def hidden(keyboard, search):
    """Hides the launcher with Escape; whether it went within 5 s."""
    keyboard.tap("Escape")
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        if find_window(search, timeout=0.1) is None:
            return True
    return False


@contextlib.contextmanager
def busy_loops(count):
    """`count` processes spinning on the CPU while the block runs, as other work keeps a
    desktop's cores busy."""
    loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]
    try:
        yield
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


def hot_key_run(watcher, screen, keyboard, binary, count, busy=0, presses=8):
    """tavo with `count` plugins ticking every second: milliseconds from the launcher's hot
    key (Alt+Space, the default) to its first pixel on the screen, over a number of
    presses, the launcher hidden with Escape between them; with `busy` busy loops running
    through the presses."""
    subject = tavo(["menubar-tick"], count, binary=binary)
    search = ["--name", "^Plugins$"]
    times = []
    try:
        shown_and_titled(subject, watcher, count, 3)
        window = find_window(search)  # shown at a first launch
        if window is None or not hidden(keyboard, search):
            print("no launcher window to show", flush=True)
            return {"times": times, "load": load_now()}
        area = Rows(screen, *window_geometry(window))
        with busy_loops(busy):
            for _ in range(presses):
                time.sleep(0.5)
                before = area.picture()
                pressed = keyboard.tap("Alt_L", "space")
                first, _, _ = area.changes(before, pressed, limit=5.0)
                if first is None:
                    break
                times.append((first - pressed) * 1000)
                if not hidden(keyboard, search):
                    break
            load = load_now()
        return {"times": times, "load": load}
    finally:
        subject.stop()


HISTORY_SIZES = [0, 5000, 50000]
HISTORY_CHARACTERS = 200


def cbor_text_map(key, value):
    """A one-entry CBOR map of a text key to bytes, as the store keeps an entry's types."""

    def head(major, length):
        if length < 24:
            return bytes([major << 5 | length])
        if length < 256:
            return bytes([major << 5 | 24, length])
        return bytes([major << 5 | 25]) + length.to_bytes(2, "big")

    name = key.encode()
    return head(5, 1) + head(3, len(name)) + name + head(2, len(value)) + value


def seeded_store(binary, entries):
    """A store holding `entries` copies of 200 characters each, one a second up to now,
    from one editor; made by letting tavo create it, then adding the rows."""
    subject = tavo(binary=binary)
    if started_at(subject) is None:
        sys.exit("tavo did not start")
    subject.process.terminate()
    subject.process.wait()
    store = os.path.join(subject.env["XDG_DATA_HOME"], "app.tavo.Tavo", "data", "db.v2.sqlite")
    seeded = tempfile.mktemp(prefix=f"peers-history-{entries}-", suffix=".sqlite")
    for suffix in ("", "-wal"):
        if os.path.exists(store + suffix):
            shutil.copy(store + suffix, seeded + suffix)
    shutil.rmtree(subject.home, ignore_errors=True)
    now_ms = int(time.time() * 1000)
    rows = []
    for index in range(entries):
        text = f"copied text {index} "
        text += ("lorem ipsum dolor sit amet " * 8)[: HISTORY_CHARACTERS - len(text)]
        data = text.encode()
        digest = hashlib.sha256(b"10:text/plain" + str(len(data)).encode() + b":" + data).hexdigest()
        rows.append((str(uuid.uuid4()), now_ms - (entries - index) * 1000, digest, text, len(text), "Editor",
                     "org.example.Editor", "App icon org.example.Editor", text,
                     cbor_text_map("text/plain", data)))
    connection = sqlite3.connect(seeded)
    connection.executemany(
        "insert into WPasteboard (entryID, timestamp, contentDigest, preview, stringLength, sourceAppName, "
        "sourceAppId, sourceAppIconCacheKey, string, cachedData) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
    connection.commit()
    connection.execute("pragma wal_checkpoint(truncate)")
    connection.close()
    return seeded


def started_at(subject, timeout=30):
    """Milliseconds from the subject's start to the end of its start-up ("All services
    intialized." by the log line's own time stamp), or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        stamps = log_stamps(subject, "All services intialized.")
        if stamps:
            return (stamps[0] - subject.started_wall) * 1000
        time.sleep(0.02)
    return None


def log_stamps(subject, text):
    """The wall-clock times, by their own time stamps, of the subject's log lines holding `text`."""
    logs = os.path.join(subject.env["XDG_DATA_HOME"], "app.tavo.Tavo", "data", "logs")
    stamps = []
    for name in sorted(os.listdir(logs)) if os.path.isdir(logs) else []:
        with open(os.path.join(logs, name), errors="replace") as log:
            written = log.read()
            # Only whole lines: the last may still be being written.
            for line in written[:written.rfind("\n") + 1].splitlines():
                if text in line:
                    stamps.append(time.mktime(time.strptime(line[:19], "%Y-%m-%d %H:%M:%S")) + float(line[19:23]))
    return stamps


def history_run(binary, store):
    def prepare(subject):
        settings = os.path.join(subject.env["XDG_CONFIG_HOME"], "app.tavo.Tavo")
        os.makedirs(settings)
        with open(os.path.join(settings, "settings.json"), "w") as file:
            json.dump({"autoInstallPreloadedPluginsAtLaunch": False}, file)
        data = os.path.join(subject.env["XDG_DATA_HOME"], "app.tavo.Tavo", "data")
        os.makedirs(data)
        shutil.copy(store, os.path.join(data, "db.v2.sqlite"))

    subject = Subject([binary], prepare)
    started = started_at(subject)
    time.sleep(5)  # the history is read and listed
    figure = {"start": started, "mem": subject.tree_mb(), "load": load_now()}
    subject.stop()
    return figure


def history_figures(runs):
    """Start-up with a clipboard history of 0, 5,000 and 50,000 entries: to the end of
    start-up and the memory once it is read, each build in turn."""
    stores = {entries: seeded_store(TAVO, entries) for entries in HISTORY_SIZES}
    results = {(name, entries): [] for name, _ in builds() for entries in HISTORY_SIZES}
    try:
        for run in range(runs):
            for entries in HISTORY_SIZES:
                for name, binary in in_turns(builds(), run):
                    results[(name, entries)].append(history_run(binary, stores[entries]))
    finally:
        for store in stores.values():
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(store + suffix):
                    os.remove(store + suffix)
    print(f"\nstart-up with a clipboard history of {HISTORY_CHARACTERS}-character copies, {runs} interleaved "
          f"rounds; start: process start to \"All services intialized.\" (medians)")
    print("  build   | entries | start ms | memory MB | more than none, per entry | load")
    for name, _ in builds():
        none = median([figure["mem"] for figure in results[(name, 0)]])
        for entries in HISTORY_SIZES:
            figures = results[(name, entries)]
            memory = median([figure["mem"] for figure in figures])
            each = f"{(memory - none) * 1e6 / entries / 1024:.2f} KB" if entries else "-"
            starts = [figure["start"] for figure in figures if figure["start"] is not None]
            print(f"  {name if BASELINE else 'tavo':7} | {entries:7} | {median(starts):8.0f} | {memory:9.1f} | {each:>25} | "
                  f"{load_text([figure['load'] for figure in figures])}", flush=True)


if __name__ == "__main__":
    main()
