#!/usr/bin/env python3
"""The program under debug ends with the IDE, however the IDE ends, on the X display of the
environment (1280 x 800), with a project that lies ready in the user's documents (a form that
prints and waits): F5 starts the program, and once its window shows (the IDE holds its debug
session) the IDE is ended by SIGTERM, by its window closed as a person closes it, and by
SIGKILL, one start each; last, SIGTERM while the IDE still connects to the program (its start
held before it listens). One "key value" line per finding, under each way's name: whether the
program started and showed, how the IDE ended and whether the program then ended.
  ide_endings.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os
import signal
import subprocess

from ide_lib import end_child, remaining, wait_until, windows_of
from ide_project import form_script, lay_project
from ide_runs import HeldStart, ended, started_by
from ide_screen import Walk, closed, cornered

WAITS = form_script([], '\t\tprint("ready");\n')
# The ways the IDE is ended, and whether the program's start is held before it listens, so that
# the IDE is still connecting to it.
WAYS = [("sigterm", False), ("closed", False), ("killed", False), ("sigtermConnecting", True)]


def ended_by(way, ide, window):
    """Ends the IDE the way: its exit status, "running" when it did not end."""
    if way == "closed":
        return closed(window, ide)
    ide.send_signal(signal.SIGKILL if way == "killed" else signal.SIGTERM)
    try:
        return ide.wait(remaining(20))
    except subprocess.TimeoutExpired:
        return "running"


def main():
    walk = Walk.from_arguments(200)
    held = HeldStart(os.path.join(walk.home, "xauthority"))
    walk.environment["XAUTHORITY"] = held.path
    project = lay_project(walk.home, "Endings", {"form1.jex": WAITS})
    try:
        for way, connecting in WAYS:
            ide, output, window = walk.start(way + "Window", project)
            if not window:
                return
            cornered(walk, window)
            if connecting:
                held.hold()
            debuggee, _ = started_by(ide, window, "F5")
            print(way + "Started", "yes" if debuggee else "no")
            if not debuggee:
                return
            if not connecting:
                print(way + "Shown", "yes" if wait_until(lambda: windows_of(debuggee), 40) else "no")
            print(way + "Exit", ended_by(way, ide, window))
            gone = wait_until(lambda: ended(debuggee), 20)
            print(way + "ProgramEnded", "yes" if gone else "no")
            held.release()
            if not gone:
                end_child(debuggee)
    finally:
        held.release()
        walk.finish()


if __name__ == "__main__":
    main()
