#!/usr/bin/env python3
"""Runs from the IDE beside a script that never ends at design time, on the X display of the
environment (1280 x 800), with a project that lies ready in the user's documents: two forms (one
that prints and waits, one that prints and then keeps a processor busy) and a JEX file whose top
level loops. Opened, the JEX file's design-time run says in the status line, while it holds the
IDE, which file runs and when it is stopped; stopped at the limit, the status line says so;
saved unchanged, it does not run again, and F5 then starts the program at once. While the
program waits, the Eval pane answers what is typed into it, each answer below its question, a
failure in red. The busy form run with Ctrl+F5 shows its print in the Output pane while it runs
on, and the line stays after Stop. The JEX file changed and F5 again: the program starts and
connects at once and Stop ends it; the file's design-time run waits for the program's end, and
the Errors pane then lists the stopped run once (stopped twice), with its file. A new JEX file
that loops, run with Ctrl+F5, asks for its file and starts at once too. Then the program's start
is held before it listens for the IDE, so the IDE is still connecting to it: the status line says
it starts and Stop is offered; a second F5 starts nothing else, and Stop ends the program at once,
after which the next F5 runs as before. A program that ends before the IDE connects, or whose
debug port another program took, is said in the status line and leaves the IDE ready for the
next F5. The IDE closed while it connects ends the program, and ends with 0.
One "key value" line per finding.
  ide_runs.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os
import signal
import socket
import subprocess
import time

from ide_lib import arguments_of, busy_threads, children, debuggee_of, remaining, wait_until, windows_of
from ide_project import form_folder, form_script, lay_project
from ide_screen import (ERRORS_TAB, FORM_EXPANDER, JEX_EXPANDER, JEX_FILE, OUTPUT_TAB, OUTPUT_TEXT, STOP_BUTTON,
                        STOP_TOOL, Walk, answered, changed_from, click, closed, cornered, dark_pixels, document_shown,
                        drawn, error_rows, errors_shown, inked, new_window, same, saved_as_proposed, shift, xdotool)

# The JEX file loops at its top level, so also at design time; the forms' start-up code runs only
# in the program.
LOOP = "var turns = 0;\nwhile (true) {\n\tturns = turns + 1;\n}\n"
WAITS = form_script([], '\t\tprint("ready");\n')
BUSY = form_script([], '\t\tprint("at work");\n\t\twhile (true) {\n\t\t}\n').replace("form1", "form2")
# Places in the shell's window: the project tree's second form, the JEX File category's name once
# the Form category is open too (the JEX File category opened first), the JEX file's document
# tab, the Output pane's Clear; the status line; the File cell of the error view's first row.
SECOND_FORM = (106, 232)
OPEN_JEX_FOLDER = (90, 324)
JEX_TAB = (495, 55)
OUTPUT_CLEAR = (19, 537)
STATUS_LINE = (5, 780, 960, 798)
EDITOR_SPOT = (700, 300)
ERROR_FILE = (476, 582, 512, 600)
# A spot in the error view's first row; where the script tool bar shows the caret's line.
ERROR_ROW_SPOT = (250, 591)
CARET_PLACE = (880, 80, 930, 100)


class HeldStart:
    """The next program's start held before it listens for the IDE: the X library reads the
    display's key file (the IDE's XAUTHORITY) as the program starts, and while that file is a
    named pipe that nothing writes, the read waits. The IDE read the file at its own start, when
    there was none. Let go, the program reads an empty file (the display takes programs without
    a key), as every later one does."""

    def __init__(self, path):
        self.path = path

    def hold(self):
        if os.path.exists(self.path):
            os.remove(self.path)
        os.mkfifo(self.path)

    def release(self):
        # The pipe opened for writing lets a waiting reader on; the empty file in its place is what
        # every later start reads; closed, the pipe reads empty.
        try:
            writer = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:
            writer = None  # nothing waits on it
        with open(self.path + ".new", "w"):
            pass
        os.replace(self.path + ".new", self.path)
        if writer is not None:
            os.close(writer)


def debug_port(pid):
    """The port the program was told to listen on for the IDE; 0 when it ended."""
    arguments = arguments_of(pid)
    return int(arguments[arguments.index("--debug") + 1]) if "--debug" in arguments else 0


def listening(port):
    """Whether a program takes connections on the port of the loopback address."""
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


def ended(pid):
    """Whether the process is gone (or only its exit status is left)."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except (OSError, IndexError):
        return True


def text_end(image, box, level=100):
    """How far from the box's left the text in it reaches, in pixels: 0 for none."""
    crop = image.crop(box).convert("L")
    width, height = crop.size
    pixels = crop.load()
    return next((x + 1 for x in reversed(range(width)) if any(pixels[x, y] < level for y in range(height))), 0)


def debuggees(pid):
    return [child for child in children(pid) if "--debug" in arguments_of(child)]


def output_shown(image, ox, oy):
    """Whether the Output pane shows a line."""
    return inked(image, shift(OUTPUT_TEXT, ox, oy), 0, 180)


def click_now(at):
    """A click at once: while a program keeps a processor busy the walk's processes never rest,
    which `xdotool` waits for."""
    subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1]), "click", "1"], timeout=20)


def started_by(ide, window, key):
    """The key in the IDE's window and the program it started: its process id and the seconds
    until it ran (None when none did)."""
    xdotool("windowfocus", "--sync", window)
    began = time.monotonic()
    xdotool("key", "--window", window, key)
    debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
    return debuggee, (time.monotonic() - began) if debuggee else None


def running_status_ink(walk, ide, status, name, shown_before=0):
    """The ink of the status line once it shows a text (another than the one of that ink that
    it showed before) while a thread of the IDE runs (a design-time run holds it), the screen
    kept as OUT_DIR/name.png; 0 when it showed none in time."""
    deadline = time.monotonic() + remaining(30)
    while time.monotonic() < deadline:
        image = walk.grab()
        ink = dark_pixels(image, status)
        if inked(image, status, 20) and ink != shown_before and busy_threads(ide.pid):
            walk.keep(name, image)
            return ink
    return 0


def relayed(output, text):
    """Whether the IDE logged the program's print of the text, as its Output pane shows it: a line
    of the debug output without an actor's mark (the IDE's own design-time runs and the program's
    own log lines name their actor)."""
    return any("DbgL" in line and line.endswith(" " + text) and "[" not in line for line in list(output.lines))


def connected(debuggee, began):
    """The seconds from `began` until the program's window showed, which it shows only once the
    IDE holds its debug session; None when it did not show."""
    shown = wait_until(lambda: windows_of(debuggee), 40)
    return round(time.monotonic() - began, 1) if shown else None


def stopped(ide, window, debuggee, at):
    """The tool bar's Stop once the program's window showed (over the IDE's, which comes forward
    again): "yes" once it ended."""
    wait_until(lambda: windows_of(debuggee), 20)
    xdotool("windowraise", window)
    click_now(at(STOP_TOOL))
    return "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no"


def held_start(walk, ide, window, held, status):
    """F5 with the program's start held: the program's id once it runs (None when none did) and
    the screen once the status line says it starts."""
    held.hold()
    debuggee, _ = started_by(ide, window, "F5")
    if not debuggee:
        return None, None
    return debuggee, walk.settled(None, lambda image: inked(image, status, 20))


def said_and_ready(walk, name, starting, idle, status, stop):
    """The screen once the status line says another text than while the program started and
    Stop is no longer offered (as on the `idle` screen), kept as OUT_DIR/name.png; what it shows
    printed under the name: the text's ink and extent, and whether the IDE is ready."""
    said = walk.settled(name, lambda image: changed_from(starting, status)(image) and same(image, idle, stop))
    print(name + "StatusInk", dark_pixels(said, status))
    print(name + "StatusEnd", text_end(said, status))
    print(name + "Ready", "yes" if same(said, idle, stop) else "no")


def main():
    walk = Walk.from_arguments(250)
    held = HeldStart(os.path.join(walk.home, "xauthority"))
    walk.environment["XAUTHORITY"] = held.path
    project = lay_project(walk.home, "Busy", {"form1.jex": WAITS, "form2.jex": BUSY, "loop.jex": LOOP},
                          form_folder("form1", "form2") + '<jexfolder>\n<jexfile path="loop.jex"/>\n</jexfolder>\n')
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)

        # The JEX file opened: its design-time run is stopped at the limit, which the status
        # line says.
        click(at(JEX_EXPANDER))
        walk.settled(None, lambda image: True)
        xdotool("mousemove", *at(JEX_FILE), "click", "--repeat", 2, "--delay", 80, 1)
        status = shift(STATUS_LINE, ox, oy)
        # While the run holds the IDE (its thread runs) the status line says so.
        print("runningStatusInk", running_status_ink(walk, ide, status, "loopRunning"))
        opened = walk.settled("loopOpened", lambda image: document_shown(image, ox, oy) and inked(image, status, 20),
                              timeout=40)
        stopped_ink = dark_pixels(opened, status)
        print("stoppedStatusInk", stopped_ink)
        # Saved unchanged: nothing runs again, the IDE is at rest at once.
        began = time.monotonic()
        xdotool("key", "ctrl+s")
        walk.quiet(40)
        print("saveSeconds", round(time.monotonic() - began, 1))

        # F5 starts the project's first form at once; while it waits, the Eval pane answers.
        debuggee, seconds = started_by(ide, window, "F5")
        print("runStartSeconds", round(seconds, 1) if seconds is not None else "none")
        if not debuggee:
            return
        print("ranFile", os.path.basename(arguments_of(debuggee)[-2]))
        output.wait_for("DbgL", "ready", timeout=20)
        wait_until(lambda: windows_of(debuggee), 20)
        xdotool("windowraise", window)
        answered(walk, "answered", at, ox, oy, "6 * 7", "1 +* 2")
        print("stopped", stopped(ide, window, debuggee, at))

        # The second form, run with Ctrl+F5: its print shows in the Output pane while it keeps
        # a processor busy, and stays once it is stopped.
        click(at(OUTPUT_TAB))
        click(at(OUTPUT_CLEAR))
        walk.settled(None, lambda image: not output_shown(image, ox, oy))
        click(at(FORM_EXPANDER))
        walk.settled(None, lambda image: True)
        xdotool("mousemove", *at(SECOND_FORM), "click", "--repeat", 2, "--delay", 80, 1)
        walk.settled(None, lambda image: document_shown(image, ox, oy))
        busy, _ = started_by(ide, window, "ctrl+F5")
        if not busy:
            print("ranBusyFile", "none")
            return
        print("ranBusyFile", os.path.basename(arguments_of(busy)[-2]))
        wait_until(lambda: windows_of(busy), 20)
        xdotool("windowraise", window)
        shown = walk.settled("busyOutput", lambda image: output_shown(image, ox, oy), busy=True)
        print("busyOutputInk", dark_pixels(shown, shift(OUTPUT_TEXT, ox, oy), 180))
        # Meanwhile the program runs on, its loop running or waiting for a processor.
        print("busyThreads", busy_threads(busy))
        print("busyStopped", stopped(ide, window, busy, at))
        kept = walk.settled("afterStop", lambda image: True)
        print("afterStopOutputInk", dark_pixels(kept, shift(OUTPUT_TEXT, ox, oy), 180))

        # The JEX file changed and not saved: F5 saves it and starts the program, which connects,
        # at once, and Stop ends it; the file's design-time run waits for the program's end.
        click(at(JEX_TAB))
        walk.settled(None, lambda image: document_shown(image, ox, oy))
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+End")
        xdotool("type", "--delay", "20", "turns = 0;")
        began = time.monotonic()
        debuggee, seconds = started_by(ide, window, "F5")
        print("changedRunStartSeconds", round(seconds, 1) if seconds is not None else "none")
        if not debuggee:
            return
        print("changedRunConnectSeconds", connected(debuggee, began))
        print("changedStopped", stopped(ide, window, debuggee, at))
        # Then the file runs at design time (the status line, which still names the last stop,
        # says so) and is stopped at the limit again (the line says that as before): the Errors
        # pane lists the stopped run once, with its file.
        print("deferredRunningStatusInk", running_status_ink(walk, ide, status, "deferredRunning", stopped_ink))
        walk.settled(None, lambda image: dark_pixels(image, status) == stopped_ink, timeout=30)
        click(at(ERRORS_TAB))
        listed = walk.settled("stoppedRunRow",
                              lambda image: errors_shown(ox, oy)(image) and error_rows(image, ox, oy) > 0)
        print("stoppedRunRows", error_rows(listed, ox, oy))
        print("stoppedRunRowFileInk", dark_pixels(listed, shift(ERROR_FILE, ox, oy)))
        # A double click on the row takes the caret from the file's top to where the run stood.
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home")
        caret_place = shift(CARET_PLACE, ox, oy)
        at_top = walk.settled(None, lambda image: True)
        xdotool("mousemove", *at(ERROR_ROW_SPOT), "click", "--repeat", 2, "--delay", 80, 1)
        gone_to = walk.settled("stoppedRunOpened", changed_from(at_top, caret_place), timeout=5)
        print("stoppedRunRowOpens", "no" if same(gone_to, at_top, caret_place) else "yes")

        # A new JEX file that loops, run with Ctrl+F5: once given its file it starts at once.
        click(at(OPEN_JEX_FOLDER), 3)
        menu = new_window(ide, [window])
        walk.settled(None, drawn(menu))
        xdotool("key", "Down", "Return")
        walk.settled(None, lambda image: document_shown(image, ox, oy))
        xdotool("type", "--delay", "20", 'print("looping"); while (true) { }')
        walk.settled(None, lambda image: True)
        xdotool("key", "ctrl+F5")
        print("newRunAsked", saved_as_proposed(walk))
        began = time.monotonic()
        printed = wait_until(lambda: relayed(output, "looping"), 40)
        print("newRunPrintSeconds", round(time.monotonic() - began, 1) if printed else "none")
        newcomer = debuggee_of(ide.pid)
        if newcomer:
            print("newStopped", stopped(ide, window, newcomer, at))
        # Its design-time run, stopped at the limit, before the next run.
        walk.quiet(40)
        idle = walk.settled(None, lambda image: True)

        # The program's start held before it listens: the IDE is still connecting to it. The
        # status line says it starts and Stop is offered; a second F5 starts nothing else.
        debuggee, starting = held_start(walk, ide, window, held, status)
        if not debuggee:
            print("heldStart", "none")
            return
        print("heldConnecting", "no" if listening(debug_port(debuggee)) else "yes")
        walk.keep("heldStarting", starting)
        print("heldStartingStatusInk", dark_pixels(starting, status))
        print("heldStopOffered", "no" if same(starting, idle, shift(STOP_BUTTON, ox, oy)) else "yes")
        xdotool("key", "--window", window, "F5")
        again = walk.settled("heldAgain", changed_from(starting, status))
        print("heldAgainStatusInk", dark_pixels(again, status))
        print("heldPrograms", len(debuggees(ide.pid)))
        # Stop ends it at once, and nothing connects after: the IDE is ready for the next F5.
        click_now(at(STOP_TOOL))
        print("heldStopped", "yes" if wait_until(lambda: ended(debuggee), 20) else "no")
        held.release()
        ready = walk.settled("heldStoppedReady", lambda image: same(image, idle, shift(STOP_BUTTON, ox, oy)))
        print("heldStoppedReady", "yes" if same(ready, idle, shift(STOP_BUTTON, ox, oy)) else "no")
        print("heldStoppedStatusInk", dark_pixels(ready, status))
        began = time.monotonic()
        debuggee, _ = started_by(ide, window, "F5")
        if debuggee:
            print("afterHeldConnectSeconds", connected(debuggee, began))
            print("afterHeldStopped", stopped(ide, window, debuggee, at))

        # A program that ends before the IDE connects to it is said, and the IDE is ready again.
        debuggee, starting = held_start(walk, ide, window, held, status)
        if debuggee:
            os.kill(debuggee, signal.SIGKILL)
            said_and_ready(walk, "endedUnconnected", starting, idle, status, shift(STOP_BUTTON, ox, oy))
        held.release()

        # A debug port that another program took before the program could listen on it: the
        # program ends, which is said, and the IDE gives up the connection it was making.
        debuggee, starting = held_start(walk, ide, window, held, status)
        if debuggee:
            with socket.socket() as taker:
                taker.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                taker.bind(("127.0.0.1", debug_port(debuggee)))
                taker.listen(4)
                held.release()
                print("portTakenEnded", "yes" if wait_until(lambda: ended(debuggee), 20) else "no")
                said_and_ready(walk, "portTaken", starting, idle, status, shift(STOP_BUTTON, ox, oy))
        held.release()

        # The IDE closed while it connects: the program ends with it.
        debuggee, starting = held_start(walk, ide, window, held, status)
        print("exit", closed(window, ide))
        if debuggee:
            print("closedWhileConnectingEnded", "yes" if wait_until(lambda: ended(debuggee), 20) else "no")
        held.release()
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
