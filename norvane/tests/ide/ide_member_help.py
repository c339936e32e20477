#!/usr/bin/env python3
"""F1 on members in a form's script, on the X display of the environment (1280 x 800) without a
window manager, with a project that lies ready in the user's documents: a form with a button and
a label. The caret put on a member with the keys, F1 shows a box titled with the member and the
class that declares it (a control's property and method, a string variable's method, a class's
own member); on a member that its class lacks, or of a chain whose class is not known, a box
that says there is no help, titled with what was asked. One "key value" line per finding: the
box's title and its lines of text, or "none".
  ide_member_help.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""

import subprocess

from ide_lib import wait_until
from ide_project import control, form_script, lay_project
from ide_screen import (Walk, close_box, closed, cornered, drawn, open_first_form_script, text_lines, window_box,
                        window_named, xdotool)

# Each asked member: the finding's key, the start-up line that holds it and the word the caret
# goes into.
ASKED = [
    ("property", '\t\tbutton1.title = "Go";', "title"),
    ("method", "\t\tlabel1.clear();", "clear"),
    ("variable", '\t\tvar s: String = "ab"; var c = s.charAt(0);', "charAt"),
    ("static", "\t\tvar printers = Application.getPrinterList();", "getPrinterList"),
    ("lacking", "\t\tbutton1.caption = 1;", "caption"),
    ("unknown", "\t\tnobody.width = 1;", "width"),
]
FORM = form_script([control("Button", "button1", (40, 40, 80, 27), "Hello"),
                    control("Label", "label1", (40, 80, 80, 27), "Text")],
                   "".join(line + "\n" for _, line, _ in ASKED))


def xdotool_out(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=10).stdout


def visible_windows():
    return set(xdotool_out("search", "--onlyvisible", "--name", ".").split())


def shown_box(before):
    """A named window shown besides those there before, with its name; None when there is none."""
    for window in visible_windows() - before:
        name = xdotool_out("getwindowname", window).strip()
        if name:
            return window, name
    return None


def pattern(name):
    """The window name as a pattern that matches it alone."""
    return "^%s$" % "".join("\\" + c if c in ".()[]\\^$*+?{}|" else c for c in name)


def main():
    walk = Walk.from_arguments(150)
    project = lay_project(walk.home, "Members", {"form1.jex": FORM})
    lines = FORM.split("\n")
    try:
        ide, _, window = walk.start("window", project)
        if not window:
            return
        ox, oy, _, _ = cornered(walk, window)
        open_first_form_script(walk, ox, oy)
        before = visible_windows()
        for key, line, word in ASKED:
            row = lines.index(line)
            # Into the word, clear of its ends, whether Home goes before the tabs or after them.
            column = line.index(word) + 2
            xdotool("key", "ctrl+Home", *["Down"] * row, "Home", *["Right"] * column)
            xdotool("key", "F1")
            box = wait_until(lambda: shown_box(before), 10)
            if not box:
                print(key + "Box", "none")
                continue
            screen = walk.settled(key, drawn(box[0]))
            print(key + "Box", box[1].replace(" ", "_"))
            print(key + "Lines", text_lines(screen, window_box(box[0])))
            close_box(pattern(box[1]), window)
            wait_until(lambda: not window_named(pattern(box[1])), 10)
            xdotool("windowfocus", "--sync", window)
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
