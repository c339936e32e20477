#!/usr/bin/env python3
"""The IDE's window and what it says while no project is open, on an X display smaller than the
IDE's own size (1024 x 768): `norvane -ide` opens fitted to the screen; F5, Ctrl+F5 and Ctrl+S
say in the status line that there is nothing to run or save; a project name holding "/" is
refused before any folder is made; the window moved and resized, closed and started again, comes
back where and as large as it was left; `norvane -ide` on a project file that does not exist says
so in a box, started cold and handed to the running IDE. Screens go to OUT_DIR as PNG files named
after the step; one "key value" line per finding; every wait is bounded and every process started
here is ended by its id.
  ide_window.py NORVANE OUT_DIR [SLOWNESS]
SLOWNESS: how many times slower than a debug build the programs run here (1 when not given);
every bound is that many times longer."""
import os
import subprocess
import sys

from ide_lib import box_of, remaining, set_deadline, wait_until
from ide_screen import (Walk, changed_from, closed, dark_pixels, drawn, inked, named_window, shift, window_box,
                        window_named, xdotool)

NEW_PROJECT = (29, 20)
# The tool bar, drawn once the shell has laid the window out.
TOOLS = (10, 5, 360, 35)
# Where the window is moved and how large it is made before it is closed.
MOVED_TO = (40, 30)
RESIZED_TO = (900, 650)


def status_line(ox, oy, width, height):
    """The status line's text at the window's foot."""
    return (ox + 20, oy + height - 20, ox + width // 2, oy + height - 2)


def box_shown(walk, title, name):
    """Whether a box of the title showed (kept as OUT_DIR/name.png); it is closed again."""
    box = named_window(title)
    if not box:
        return "none"
    walk.settled(name, drawn(box))
    xdotool("key", "Return")
    wait_until(lambda: not window_named(title), 5)
    return "shown"


def main():
    norvane, out = sys.argv[1:3]
    set_deadline(100, float(sys.argv[3]) if len(sys.argv) > 3 else 1)
    walk = Walk(norvane, out)
    try:
        ide, output, window = walk.start()
        print("window", window or "none")
        if not window:
            return
        # Without a kept place the window opens at the IDE's size, fitted to this smaller screen.
        print("firstBox", box_of(window))
        ox, oy, right, bottom = window_box(window)
        width, height = right - ox, bottom - oy
        shown = walk.settled("shell", lambda image: inked(image, shift(TOOLS, ox, oy), 200))

        # With no project open, each command says in the status line why it does nothing; each
        # says it anew after the one before.
        status = status_line(ox, oy, width, height)
        screen = shown
        for key, name in (("ctrl+s", "saveStatus"), ("ctrl+F5", "runFileStatus"), ("ctrl+s", "saveAgainStatus"),
                          ("F5", "runStatus")):
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "--window", window, key)
            screen = walk.settled(name, lambda image, before=screen: inked(image, status, 20) and
                                  changed_from(before, status)(image), timeout=5)
            print(name + "Ink", dark_pixels(screen, status))

        # A project name holding "/" is refused in the dialog: no folder is made.
        xdotool("mousemove", ox + NEW_PROJECT[0], oy + NEW_PROJECT[1], "click", 1)
        asked = named_window("Create an empty project")
        print("newProjectDialog", "shown" if asked else "none")
        if asked:
            walk.settled(None, drawn(asked))
            xdotool("type", "--delay", "20", "my/app")
            xdotool("key", "Return")
            print("slashRefused", box_shown(walk, "^Quillon$", "slashRefused"))
            xdotool("windowfocus", "--sync", asked)
            xdotool("key", "Escape")
            wait_until(lambda: not window_named("Create an empty project"), 5)
        documents = os.path.join(walk.home, "Documents")
        print("foldersMade", len(os.listdir(documents)))

        # A project file that does not exist, handed to the running IDE: a box says so.
        missing = os.path.join(walk.home, "Documents", "Gone", "Gone.qdp")
        second = subprocess.Popen([norvane, "-ide", missing], env=walk.environment, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        walk.started.append(second)
        try:
            print("handedExit", second.wait(remaining(20)))
        except subprocess.TimeoutExpired:
            print("handedExit", "running")
        print("handedMissingBox", box_shown(walk, "^Quillon$", "handedMissing"))

        # Moved and resized as a person leaves it, the window comes back so after a new start.
        xdotool("windowfocus", "--sync", window)
        xdotool("windowmove", "--sync", window, *MOVED_TO)
        xdotool("windowsize", "--sync", window, *RESIZED_TO)
        left = wait_until(lambda: box_of(window) == "%d %d %d %d" % (
            MOVED_TO[0], MOVED_TO[1], MOVED_TO[0] + RESIZED_TO[0] - 1, MOVED_TO[1] + RESIZED_TO[1] - 1), 5)
        print("leftBox", box_of(window) if left else "not moved")
        walk.settled(None, lambda image: True)
        print("firstExit", closed(window, ide))
        ide, output, window = walk.start()
        print("againWindow", window or "none")
        if not window:
            return
        print("againBox", box_of(window))
        print("secondExit", closed(window, ide))

        # Started cold on a project file that does not exist: a box says so.
        ide, output, window = walk.start(missing)
        print("coldWindow", window or "none")
        print("coldMissingBox", box_shown(walk, "^Quillon$", "coldMissing") if window else "none")
        if window:
            print("thirdExit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
