#!/usr/bin/env python3
"""The keys at a breakpoint, on the X display of the environment (1280 x 800), with or without a
window manager, with a project that lies ready in the user's documents: a form whose timer's handler
prints two lines. A breakpoint set with F9 on the handler's first line, F5 starts the program,
whose window shows and takes the keyboard, and is clicked into. When the handler stops there the
IDE's window takes the keyboard back (`xdotool getwindowfocus` names it), so that F10 typed then,
with no click, steps to the next line and F5 lets the program go on, to the next stop at the
breakpoint; the tool bar's Stop ends it. One "key value" line per finding.
  ide_stop_keys.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import subprocess

from ide_lib import box_of, debuggee_of, wait_until, windows_of
from ide_project import lay_project
from ide_screen import (MARKER_COLUMN, STOP_TOOL, Walk, click, closed, cornered, open_first_form_script, red_pixels,
                        shift, xdotool)

# The handler's first line is line 7 of the file; the timer goes off every two seconds, after
# the program's window has shown.
FORM = ("Form form1 {\n\tx = 0;\n\ty = 0;\n\twidth = 800;\n\theight = 600;\n\tfunction onTimer(e) {\n"
        "\t\tprint(\"tick\");\n\t\tprint(\"tock\");\n\t}\n\tif (!Application.DESIGNTIME) {\n"
        "\t\tform1.setTimer(2);\n\t}\n}\n")
BREAK_LINE = 7


def focus():
    """The window that has the keyboard, as the X server says."""
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, timeout=10).stdout.strip()


def holder(window, debuggee):
    """Who has the keyboard: "ide", "program" or the window's id."""
    held = focus()
    return "ide" if held == window else "program" if held in windows_of(debuggee) else held or "none"


def main():
    walk = Walk.from_arguments(150)
    lay_project(walk.home, "Ticks", {"form1.jex": FORM})
    try:
        ide, output, window = walk.start("window", walk.home + "/Documents/Ticks/Ticks.qdp")
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        open_first_form_script(walk, ox, oy)
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * (BREAK_LINE - 1))
        xdotool("key", "F9")
        walk.settled(None, lambda image: red_pixels(image, shift(MARKER_COLUMN, ox, oy)) > 0)

        xdotool("key", "F5")
        debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
        shown = debuggee and wait_until(lambda: windows_of(debuggee), 40)
        print("programShown", "yes" if shown else "no")
        if not shown:
            return
        # A click into the program's window, as a user gives it the keys: they are its since a
        # moment later than anything the IDE has seen.
        box = [int(v) for v in box_of(shown[0]).split()]
        subprocess.run(["xdotool", "mousemove", str((box[0] + box[2]) // 2), str((box[1] + box[3]) // 2), "click", "1"],
                       timeout=20)
        stopped = output.wait_count("Paused at %d," % BREAK_LINE, 1, timeout=40)
        print("stopped", "yes" if stopped else "no")
        if not stopped:
            return
        # The keyboard moves to the IDE once the stop reaches it: waited for, never clicked.
        print("keysAtStop", wait_until(lambda: holder(window, debuggee) == "ide" and "ide", 10) or
              holder(window, debuggee))
        # The keys typed now, as the user types them, go where the keyboard is.
        xdotool("key", "F10")
        print("stepped", "yes" if output.wait_for("Paused at %d," % (BREAK_LINE + 1), timeout=20) else "no")
        xdotool("key", "F5")
        print("wentOn", "yes" if output.wait_count("Paused at %d," % BREAK_LINE, 2, timeout=30) else "no")
        print("keysAtNextStop", wait_until(lambda: holder(window, debuggee) == "ide" and "ide", 10) or
              holder(window, debuggee))
        click(at(STOP_TOOL))
        print("ended", "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no")
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
