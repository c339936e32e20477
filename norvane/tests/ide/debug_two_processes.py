#!/usr/bin/env python3
"""A debug session between two runtime processes on the X display of the environment: the IDE
(`norvane --ide debug_driver.jex`) starts the debuggee on count.jex through its debug browser,
stops it at its breakpoint (i=3), steps over with F10 in its window (i=4), resumes with F5 to
the script's end; the debuggee's window closed, the IDE sees the browser's "Terminate" with exit
code 0. Then it connects to a runtime that was started
by hand, without the browser's token, which refuses it: the IDE shows the refusal and that
runtime never runs its script. Prints one "key value" line per finding; every wait is bounded
and every process started here is ended by its id.
  debug_two_processes.py NORVANE DRIVER SCRIPT OUT_DIR"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN = os.path.join(HERE, "..", "screen")
# Every wait ends by then, well inside the minute the caller gives the whole run.
DEADLINE = time.monotonic() + 45


def remaining(timeout):
    return max(0.0, min(timeout, DEADLINE - time.monotonic()))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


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
    """The window's box on the screen, "x0 y0 x1 y1"."""
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True,
                           timeout=10).stdout.split()
    values = dict(item.split("=", 1) for item in shell if "=" in item)
    x, y = int(values.get("X", 0)), int(values.get("Y", 0))
    return "%d %d %d %d" % (x, y, x + int(values.get("WIDTH", 0)) - 1, y + int(values.get("HEIGHT", 0)) - 1)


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


def main():
    norvane, driver, script, out = sys.argv[1:5]
    port, alone_port = free_port(), free_port()
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", DEBUG_TWO_PORT=str(port),
                       DEBUG_TWO_SCRIPT=os.path.abspath(script), DEBUG_TWO_ALONE_PORT=str(alone_port))
    environment.pop("NORVANE_DEBUG_TOKEN", None)
    started = []
    try:
        # The runtime started by hand has a token of its own, which the IDE does not know.
        alone = subprocess.Popen([norvane, "--debug", str(alone_port), "--waitIDE", "-proxy", "http://127.0.0.1:9/",
                                  os.path.abspath(script)], env=dict(environment, QT_QPA_PLATFORM="offscreen"),
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        started.append(alone)
        alone_output = Output(alone)
        ide = subprocess.Popen([norvane, "--ide", driver], env=environment, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
        started.append(ide)
        output = Output(ide)

        print("connected", "yes" if output.wait_for("connected") else "no")
        print("stopped", "yes" if output.wait_for("i=3") else "no")
        window = wait_until(lambda: (windows_of(ide.pid) or [None])[0], 20)
        print("window", window or "none")
        if not window:
            return
        press(window, "F10")
        stepped = output.wait_for("i=4", timeout=20)
        print("stepped", "yes" if stepped else "no")
        print("windowBox", box_of(window))
        if not stepped:
            return
        # The IDE's windows before the refusal could show.
        before = set(windows_of(ide.pid))
        press(window, "F5")
        print("resumed", "yes" if output.wait_for("debuggee resumed", timeout=20) else "no")
        # Its script done and the session ended, the debuggee's window is closed as a person closes it.
        for child in children(ide.pid):
            for shown in windows_of(child):
                subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "close_window.py"), shown], timeout=10)
        terminated = output.wait_for("Terminate exitCode", timeout=30)
        print("terminate", terminated.rsplit(" ", 1)[-1] if terminated else "none")

        print("alone", "connected" if output.wait_for("alone connected", timeout=20) else "not connected")
        refusal = wait_until(lambda: [w for w in windows_of(ide.pid) if w not in before], 20)
        print("refusal", "shown" if refusal else "none")
        if refusal:
            name = subprocess.run(["xdotool", "getwindowname", refusal[0]], capture_output=True, text=True,
                                  timeout=10).stdout.strip()
            print("refusalTitle", name or "none")
            print("refusalBox", box_of(refusal[0]))
        # Refused, the runtime started by hand still waits and has not run its script.
        print("aloneWaiting", "yes" if alone.poll() is None else "no")
        print("aloneRan", "yes" if alone_output.has("Debug session is established") else "no")
    finally:
        for process in reversed(started):
            left_behind = children(process.pid)
            end(process)
            for pid in left_behind:
                end_child(pid)
        with open(os.path.join(out, "run.log"), "w", encoding="utf-8") as log:
            for name, reader in (("ide", locals().get("output")), ("alone", locals().get("alone_output"))):
                if reader:
                    log.write("--- %s\n%s\n" % (name, "\n".join(reader.lines)))


if __name__ == "__main__":
    main()
