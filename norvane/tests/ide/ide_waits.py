#!/usr/bin/env python3
"""Stop and Pause beside programs that wait in a native call, on the X display of the environment
(1280 x 800): a form whose start-up code prints "waiting" and then sleeps for a minute and a half,
and one whose start-up code asks a server that takes the connection and never answers. Each is
started with F5. The sleeping one is ended with the debug pane's Stop, the asking one first
paused with the debug pane's Pause (which breaks in at the line of the request, at once) and then
ended with the tool bar's Stop. Each is gone within seconds of the Stop, before its wait could
have ended, with nothing of the script after the wait run; the status line says nothing of a
program that did not answer. The IDE closed ends with 0.
One "key value" line per finding.
  ide_waits.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import subprocess
import time

from ide_lib import LoopbackServer, debuggee_of, wait_until, windows_of
from ide_project import form_script, lay_project
from ide_screen import STOP_TOOL, Walk, click, closed, cornered, dark_pixels, shift, xdotool

DEBUG_TAB = (555, 763)
PAUSE = (542, 541)
DEBUG_STOP = (685, 541)
STATUS_LINE = (5, 780, 960, 798)


def waiting(wait):
    return form_script([], '\t\tprint("waiting");\n\t\t%s\n\t\tprint("after");\n' % wait)


class SilentServer(LoopbackServer):
    """A server on the loopback address that takes every connection and never answers."""

    def __init__(self):
        self.held = []
        super().__init__()

    def take(self, connection):
        self.held.append(connection)


def click_now(at):
    """A click at once, without waiting for the walk's processes to rest."""
    subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1]), "click", "1"], timeout=20)


def run_in_ide(walk, key, project, name):
    """An IDE on the project, its Debug pane shown, and F5: the IDE, its output and window, the
    screen's place of a place in the window, the status line's box and the screen before the
    run; None when a step did not come."""
    ide, output, window = walk.start(key, project)
    if not window:
        return None
    ox, oy, at, _ = cornered(walk, window)
    click(at(DEBUG_TAB))
    idle = walk.settled(None, lambda image: True)
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--window", window, "F5")
    debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
    started = debuggee and output.wait_for("DbgL", "] waiting", timeout=40)
    print(name + "Started", "yes" if started else "no")
    if not started:
        return None
    wait_until(lambda: windows_of(debuggee), 20)
    xdotool("windowraise", window)
    return ide, output, window, at, shift(STATUS_LINE, ox, oy), idle


def stopped_by(walk, ide, output, window, at, status, name, stop):
    """A click on the Stop at `stop`: how soon the program was gone, whether the script ran past
    its wait, the status line's ink afterwards and the IDE's exit status once closed."""
    began = time.monotonic()
    click_now(at(stop))
    gone = wait_until(lambda: not debuggee_of(ide.pid), 20)
    print(name + "StoppedWithin", round(time.monotonic() - began, 1) if gone else None)
    print(name + "RanOn", "yes" if output.has("] after") else "no")
    ended = walk.settled(name + "Stopped", lambda image: True)
    print(name + "StatusInk", dark_pixels(ended, status))
    print(name + "Exit", closed(window, ide))


def main():
    walk = Walk.from_arguments(200)
    server = SilentServer()
    asking = 'print(JEX::Common::Net::HttpSession.getSession().get("http://127.0.0.1:%d/never").status);' % server.port
    # A project each, each in an IDE of its own.
    sleeps = lay_project(walk.home, "Sleeps", {"form1.jex": waiting("Application.sleep(90);")})
    asks = lay_project(walk.home, "Asks", {"form1.jex": waiting(asking)})
    try:
        # The debug pane's Stop ends the sleeping program at once.
        run = run_in_ide(walk, "window", sleeps, "sleeping")
        if not run:
            return
        ide, output, window, at, status, idle = run
        print("idleStatusInk", dark_pixels(idle, status))
        stopped_by(walk, ide, output, window, at, status, "sleeping", DEBUG_STOP)

        # The asking one: Pause breaks in at its request, the tool bar's Stop ends it.
        run = run_in_ide(walk, "askingWindow", asks, "asking")
        if not run:
            return
        ide, output, window, at, status, _ = run
        print("askedServer", "yes" if wait_until(lambda: server.held, 20) else "no")
        click_now(at(PAUSE))
        print("askingPaused", "yes" if output.wait_for("Paused at", timeout=10) else "no")
        stopped_by(walk, ide, output, window, at, status, "asking", STOP_TOOL)
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
