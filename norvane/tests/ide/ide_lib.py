"""What the IDE's screen tests share: the lines a process writes, its windows on the X display,
keys pressed in them, the processes it started and the processor time they used, and ending
processes by their ids. Every wait is bounded by the caller's deadline (`set_deadline`)."""
import os
import re
import signal
import socket
import subprocess
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN = os.path.join(HERE, "..", "screen")
DEADLINE = time.monotonic() + 45
# How many times slower than a debug build the programs run here (a sanitizer's build runs
# several times slower): every bound is that many times longer.
SLOWNESS = 1.0
# How many times longer than its own bound a wait may last: a walk whose every wait is for what
# must come (a window, a file, the screen showing a step's result) lets none of them end on a
# loaded machine before the walk's deadline; a walk that also waits for what must not come
# keeps the bounds as they are.
PATIENCE = 1.0


def set_deadline(seconds, slowness=1.0, patience=1.0):
    """Every wait ends by then (`seconds` times the slowness from now), well inside the time the
    caller gives the whole run."""
    global DEADLINE, SLOWNESS, PATIENCE
    SLOWNESS = slowness
    PATIENCE = patience
    DEADLINE = time.monotonic() + seconds * slowness


def remaining(timeout):
    """The time a wait of `timeout` seconds (at a debug build's pace) may take here."""
    return max(0.0, min(timeout * SLOWNESS * PATIENCE, DEADLINE - time.monotonic()))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class LoopbackServer:
    """A server on the loopback address that hands each connection it takes to `take`, on a
    thread of its own."""

    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(8)
        self.port = self.socket.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            self.take(connection)

    def take(self, connection):
        raise NotImplementedError


class Output:
    """The lines a process writes, read on a thread of their own."""

    def __init__(self, process):
        self.lines = []
        self.changed = threading.Condition()
        self.thread = threading.Thread(target=self.read, args=(process.stdout,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for raw in stream:
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.changed.notify_all()

    def wait_for(self, *parts, timeout=30.0):
        """The first line holding every part, or None when none came in time."""
        deadline = time.monotonic() + remaining(timeout)
        with self.changed:
            while True:
                for line in self.lines:
                    if all(part in line for part in parts):
                        return line
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def count(self, part):
        """How many lines hold the part."""
        with self.changed:
            return sum(1 for line in self.lines if part in line)

    def wait_count(self, part, least, timeout=30.0):
        """Whether `least` lines holding the part came in time."""
        deadline = time.monotonic() + remaining(timeout)
        with self.changed:
            while sum(1 for line in self.lines if part in line) < least:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self.changed.wait(left)
            return True

    def has(self, part):
        with self.changed:
            return any(part in line for line in self.lines)


def windows_of(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True, timeout=10)
    return [line for line in found.stdout.split() if line]


def wait_until(condition, timeout):
    deadline = time.monotonic() + remaining(timeout)
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def box_of(window):
    """The window's box on the screen, "x0 y0 x1 y1": where its client area stands, also inside a
    window manager's frame (which xdotool's geometry misplaces by the frame's border)."""
    shown = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=10).stdout
    values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", shown, re.MULTILINE))
    x, y = int(values.get("Absolute upper-left X", 0)), int(values.get("Absolute upper-left Y", 0))
    return "%d %d %d %d" % (x, y, x + int(values.get("Width", 0)) - 1, y + int(values.get("Height", 0)) - 1)


def press(window, key):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=10)
    subprocess.run(["xdotool", "key", "--window", window, key], timeout=10)


def children(pid):
    """The processes a process started (the IDE's debuggee), by their ids."""
    found = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as listed:
                found += [int(child) for child in listed.read().split()]
    except OSError:
        pass
    return found


def arguments_of(pid):
    """The command line the process runs; empty once it ended."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as listed:
            return listed.read().decode("utf-8", "replace").split("\0")
    except OSError:
        return []


def debuggee_of(pid):
    """The IDE's debuggee: the child started with "--debug", once it runs; None while there is
    none. The IDE may have other short-lived children (a session bus launcher, say)."""
    for child in children(pid):
        if "--debug" in arguments_of(child):
            return child
    return None


def descendants(pid):
    """The processes a process started, and the ones they started, by their ids."""
    found = children(pid)
    for child in list(found):
        found += descendants(child)
    return found


def ticks(pid):
    """The processor time the process (all its threads) used so far, in clock ticks; None once it
    ended."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return int(fields[11]) + int(fields[12])


def busy_threads(pid):
    """How many threads of the process are running or waiting for a processor (or for the
    disk): work under way that has not yet shown as processor time; 0 once it ended. Under load
    a thread may wait long for a processor while it uses none."""
    busy = 0
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return 0
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/stat" % (pid, task)) as stat:
                busy += stat.read().rsplit(")", 1)[1].split()[0] in ("R", "D")
        except (OSError, IndexError):
            pass
    return busy


def end_child(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except OSError:
        pass


def end(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(10)
