#!/usr/bin/env python3
"""F5 on a script that does not compile, on the X display of the environment (1280 x 800)
without a window manager, with a project that lies ready in the user's documents: one form.
A line that does not compile typed into the form's Script tab, F5 starts no program: the Errors
pane, behind the Output pane before, comes to the front and lists the compile error once, its row
current; F5 again, and Ctrl+F5, do the same. The line taken out,
F5 runs the program, which Stop ends. The broken line typed again and run with F5 (which saves
it), the IDE closed and started again on the project, F5 with the form not open starts nothing
either, the Errors pane again brought in front of the Output pane, its error's row current. One "key value" line per finding.
  ide_broken_run.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""

from ide_lib import debuggee_of, wait_until, windows_of
from ide_project import form_script, lay_project
from ide_screen import (EDITOR_SPOT, ERROR_TEXT, OUTPUT_TAB, STOP_BUTTON, STOP_TOOL, Walk, changed_from, click, closed,
                        contains, cornered, error_rows, errors_cleared, errors_shown, open_first_form_script, shift,
                        xdotool)

BROKEN = "\tvar broken = ;"


def current_row(image, ox, oy):
    """How many pixels of the error view's first row show the current row's shade (light blue
    while the view has the keyboard, light grey while another has it)."""
    crop = image.crop(shift(ERROR_TEXT, ox, oy))
    return sum(1 for r, g, b in (p[:3] for p in crop.getdata())
               if (205 <= r <= 225 and abs(r - g) < 5 and abs(g - b) < 5) or (195 <= r <= 240 and 220 <= g <= 250
                                                                             and b >= 245))


def started(ide, seconds):
    """Whether the IDE started a program within the seconds."""
    return "yes" if wait_until(lambda: debuggee_of(ide.pid), seconds) else "no"


def refused(walk, ide, ox, oy, key, keys="F5"):
    """The keys (F5) typed with the broken script: what they started and what the error view shows."""
    xdotool("key", keys)
    print(key + "Started", started(ide, 5))
    shown = walk.settled(key, lambda image: errors_shown(ox, oy)(image) and error_rows(image, ox, oy) > 0 and
                         current_row(image, ox, oy) > 2000)
    print(key + "Rows", error_rows(shown, ox, oy))
    print(key + "Current", "yes" if current_row(shown, ox, oy) > 2000 else "no")


def ide_on(walk, key, project):
    """The IDE started on the project (see `Walk.start`), its error view cleared and the Output
    pane in front of it, as a session starts: the IDE, its window, and the window's corner and
    `at` (see `cornered`); a window of None when none showed."""
    ide, _, window = walk.start(key, project)
    if not window:
        return ide, None, 0, 0, None
    ox, oy, at, _ = cornered(walk, window)
    errors_cleared(walk, ox, oy)
    click((ox + OUTPUT_TAB[0], oy + OUTPUT_TAB[1]))
    walk.settled(None, lambda image: not errors_shown(ox, oy)(image))
    return ide, window, ox, oy, at


def main():
    walk = Walk.from_arguments(220)
    project = lay_project(walk.home, "Broken", {"form1.jex": form_script([])})
    form = project.rsplit("/", 1)[0] + "/form1.jex"
    try:
        ide, window, ox, oy, at = ide_on(walk, "window", project)
        if not window:
            return
        open_first_form_script(walk, ox, oy)
        xdotool("key", "ctrl+Home", *["Down"] * 4, "End", "Return")
        xdotool("type", "--delay", "10", BROKEN)
        refused(walk, ide, ox, oy, "first")
        # The second try of the same, and Ctrl+F5 on the file: still nothing started, the error
        # listed once.
        refused(walk, ide, ox, oy, "second")
        refused(walk, ide, ox, oy, "fileRun", "ctrl+F5")

        # Mended (the line taken out), F5 runs the program.
        xdotool("windowfocus", "--sync", window)
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", *["Down"] * 5, "End", "shift+Home", "BackSpace", "BackSpace")
        before_run = walk.settled(None, lambda image: True)
        xdotool("key", "F5")
        debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
        print("mendedStarted", "yes" if debuggee else "no")
        if debuggee:
            print("mendedShown", "yes" if wait_until(lambda: windows_of(debuggee), 40) else "no")
            # Stop once the IDE holds the session (its button is enabled then) and the program's
            # window, which opens over the IDE's, is put behind it.
            xdotool("windowraise", window)
            walk.settled(None, changed_from(before_run, shift(STOP_BUTTON, ox, oy)))
            click(at(STOP_TOOL))
            print("mendedEnded", "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no")
        cleared = walk.settled("mended", lambda image: error_rows(image, ox, oy) == 0)
        print("mendedRows", error_rows(cleared, ox, oy))

        # Broken again and saved by F5; the IDE closed and started again on the project.
        xdotool("windowfocus", "--sync", window)
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", *["Down"] * 4, "End", "Return")
        xdotool("type", "--delay", "10", BROKEN)
        xdotool("key", "F5")
        print("savedBroken", "yes" if wait_until(lambda: contains(form, BROKEN), 10) else "no")
        print("brokenStarted", started(ide, 5))
        print("exit", closed(window, ide))

        ide, window, ox, oy, _ = ide_on(walk, "reopened", project)
        if not window:
            return
        refused(walk, ide, ox, oy, "reopened")
        print("reopenedExit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
