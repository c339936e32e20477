#!/usr/bin/env python3
"""What a new user does with the IDE, on the X display of the environment (1280 x 800): starts
`norvane -ide`, which shows the designer shell with its views; makes a project with the tool
bar's New Project and a form in it with the project tree's menu; drags a Button from the class
view onto the form and sets its title in the property view; saves; closes the IDE and starts it
again on the project, where the form shows the button as it was. There it types start-up code
into the form's script, sets a breakpoint with F9 and starts the program with F5: the program
stops, the editor marks the line, the debug pane lists the variables and the program uses no
processor time while it waits; F10 steps, F5 runs it to its end and its output reaches the output
pane. A property the form lacks shows in the error view and the status line, and the search view
finds the button's title; the IDE closed again ends with 0. Screens go to OUT_DIR as PNG files
named after the step; one "key value" line per finding; every wait is bounded and every process
started here is ended by its id.
  ide_walk.py NORVANE OUT_DIR [SLOWNESS]
SLOWNESS: how many times slower than a debug build the programs run here (1 when not given);
every bound is that many times longer."""
import os
import sys
import time

from ide_lib import children, set_deadline, ticks, wait_until
from ide_screen import (LEFT_VIEW, SCRIPT_TAB, Walk, changed_from, click, closed, contains, dark_pixels,
                        document_shown, drawn, inked, listed, named_window, new_window, open_first_form, origin, shift,
                        window_box, window_named, xdotool)

# The places of the shell's controls in its window (1280 x 800), as its layout puts them, and
# of the rows its views show for the walk's project.
NEW_PROJECT = (29, 20)
FORM_FOLDER = (83, 186)
CLASSES_TAB = (106, 468)
CLASS_ROWS = (150, 141)
# The class view's description column, beside the class names.
CLASS_DESCRIPTIONS = (204, 150, 284, 440)
PROPERTY_ROWS = (1060, 250)
TITLE_VALUE = (1190, 192)
# A property's name in the property view, on the title's row.
PROPERTY_NAME = (1070, 192)
# The property view's rows, and the title's value among them once scrolled to the end.
PROPERTY_VIEW = (982, 155, 1270, 330)
TITLE_CELL = (1130, 181, 1265, 203)
SURFACE_SPOT = (700, 350)
# An empty part of the form's design surface, away from the button.
SURFACE_EMPTY = (560, 250, 720, 410)
DESIGN_TAB = (340, 468)
# The bottom panes' tabs and the places they show.
OUTPUT_TAB, ERRORS_TAB, SEARCH_TAB, DEBUG_TAB = (35, 763), (279, 763), (346, 763), (555, 763)
SEARCH_TEXT = (145, 542)
EDITOR_LINE_15 = (700, 371)
# The text of line 15 of a new form's script, its start-up code's comment, with the script
# shown from its top.
LINE_15_TEXT = (340, 362, 760, 380)
# The pane of the bottom left (output, errors, search).
BOTTOM_LEFT = (2, 520, 430, 750)
MARKER_COLUMN = (338, 112, 358, 440)
VARIABLES = (905, 584, 1278, 720)
OUTPUT_TEXT = (2, 560, 512, 740)
ERROR_ROWS = (2, 580, 512, 740)
SEARCH_ROWS = (2, 580, 512, 740)
STATUS_LINE = (20, 780, 960, 798)
# What the walk types into the form's start-up code, below its comment: a function that the
# debugger stops in at its second line (line 18 of the file).
START_UP = ["function count() {", "var i = 1;", "i = i + 1;", 'print("i=" + str(i));', "}", "count();",
            "_quit();"]
BREAK_LINE = 18
# The button's rectangle as the walk draws it, and the part of the surface that shows it.
BUTTON_FROM, BUTTON_TO = (400, 180), (480, 207)
BUTTON_AREA = (380, 160, 520, 240)


def red_pixels(image, box):
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if r > 180 and g < 80 and b < 80)


def green_pixels(image, box):
    """A script's comments."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if g > 100 and r < 80 and b < 80)


def blue_pixels(image, box):
    """The design surface's selection handles."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if b > 200 and r < 60 and g < 60)


def yellow_pixels(image, box):
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if r > 200 and g > 200 and b < 80)


def mean_row(image, box, wanted):
    """The mean row of the box's pixels that are wanted; None when there are none."""
    rows = [y for y in range(box[1], box[3]) for x in range(box[0], box[2]) if wanted(image.getpixel((x, y))[:3])]
    return sum(rows) / len(rows) if rows else None


def arrow_below_break(image, box):
    """How far the debugger's current-line arrow (black) stands below the breakpoint's mark (red)
    in the editor's marker column, in pixels; None when either is missing."""
    arrow = mean_row(image, box, lambda rgb: max(rgb) < 80)
    mark = mean_row(image, box, lambda rgb: rgb[0] > 180 and rgb[1] < 80 and rgb[2] < 80)
    return None if arrow is None or mark is None else round(arrow - mark)


def main():
    norvane, out = sys.argv[1:3]
    set_deadline(100, float(sys.argv[3]) if len(sys.argv) > 3 else 1)
    walk = Walk(norvane, out)
    try:
        ide, output, window = walk.start()
        print("window", window or "none")
        if not window:
            return
        ox, oy = origin(window)
        at = lambda place: (ox + place[0], oy + place[1])  # noqa: E731
        # The shell: its tool bar's icons drawn, its views docked around the document tabs.
        tools = (ox + 10, oy + 5, ox + 360, oy + 35)
        shown = walk.settled("shell", lambda image: inked(image, tools, 200))
        print("toolbarInk", dark_pixels(shown, tools))
        print("notFound", "yes" if any("[404]" in line for line in output.lines) else "no")

        # A new project from the tool bar: the dialog asks for its name only.
        click(at(NEW_PROJECT))
        asked = named_window("Create an empty project")
        print("newProjectDialog", "shown" if asked else "none")
        walk.settled(None, drawn(asked))
        xdotool("type", "--delay", "20", "Walk")
        xdotool("key", "Return")
        folder = os.path.join(walk.home, "Documents", "Walk")
        project = os.path.join(folder, "Walk.qdp")
        print("project", "made" if wait_until(lambda: os.path.exists(project), 10) else "none")
        walk.settled("project", lambda image: listed(image, ox, oy))

        # A form from the project tree's menu opens on its design surface.
        click(at(FORM_FOLDER), 3)
        walk.settled(None, drawn(new_window(ide, [window])))
        xdotool("key", "Down", "Return")
        empty = walk.settled("form", lambda image: document_shown(image, ox, oy))
        # A Button picked in the class view (typed, as the rows' scroll varies), drawn onto the form.
        left = shift(LEFT_VIEW, ox, oy)
        click(at(CLASSES_TAB))
        classes = walk.settled(None, changed_from(empty, left))
        # Each class's row has its description beside its name.
        print("classDescriptionInk", dark_pixels(classes, shift(CLASS_DESCRIPTIONS, ox, oy)))
        click(at(CLASS_ROWS))
        xdotool("key", "Home")
        xdotool("type", "--delay", "20", "Button")
        walk.settled(None, changed_from(classes, left))
        # The X server hands the IDE the press, the moves and the release in order.
        xdotool("mousemove", *at(BUTTON_FROM), "mousedown", 1)
        for step in range(1, 5):
            xdotool("mousemove", ox + BUTTON_FROM[0] + (BUTTON_TO[0] - BUTTON_FROM[0]) * step // 4,
                    oy + BUTTON_FROM[1] + (BUTTON_TO[1] - BUTTON_FROM[1]) * step // 4)
        xdotool("mouseup", 1)
        button = shift(BUTTON_AREA, ox, oy)
        placed = walk.settled("placed", changed_from(empty, button))
        # Its title in the property view: the rows end with the button's last properties.
        properties = shift(PROPERTY_VIEW, ox, oy)
        xdotool("mousemove", *at(PROPERTY_ROWS))
        for _ in range(30):
            xdotool("click", 5)
        xdotool("click", 4)
        xdotool("click", 4)
        scrolled = walk.settled(None, changed_from(placed, properties))
        click(at(TITLE_VALUE))
        walk.settled(None, changed_from(scrolled, shift(TITLE_CELL, ox, oy)))
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", '"Hello"')
        xdotool("key", "Return")
        # The button shows its new title.
        titled = walk.settled("titled", changed_from(placed, button))
        # Resting on a property's name shows its declaration and text.
        xdotool("mousemove", *at(PROPERTY_NAME))
        tip = new_window(ide, [window], timeout=5)
        tip_screen = walk.settled("propertyTip", drawn(tip), timeout=5) if tip else titled
        print("propertyTipInk", dark_pixels(tip_screen, window_box(tip)) if tip else 0)
        # A click on the surface takes the selection away. An IDE that answers late may select the
        # button again after it (the title's commit rebuilds the document, which selects anew),
        # so a person clicks again until the surface shows no selection.
        for _ in range(3):
            click(at(SURFACE_SPOT))
            unselected = walk.settled(None, lambda image: blue_pixels(image, button) == 0, timeout=5)
            if blue_pixels(unselected, button) == 0:
                break
        # Saved with Ctrl+S: the new file asks for its name in the project's folder.
        xdotool("key", "ctrl+s")
        save_as = named_window("Save As")
        print("saveDialog", "shown" if save_as else "none")
        walk.settled(None, drawn(save_as))
        xdotool("key", "Return")
        form = os.path.join(folder, "form1.jex")
        saved = wait_until(lambda: contains(form, 'title = "Hello";') and contains(form, "Button button1"), 10)
        print("saved", "yes" if saved else "no")
        # Unselected, without the save dialog.
        walk.settled("designed", lambda image: not window_named("Save As") and blue_pixels(image, button) == 0)
        print("designedOrigin", ox, oy)

        # Closed as a person closes the window, the IDE ends well.
        print("firstExit", closed(window, ide))

        # Started again on the project, the IDE lists it; the form shows the button as it was.
        ide, output, window = walk.start(project)
        print("reopenWindow", window or "none")
        if not window:
            return
        # The window comes back where it was left; moved to the screen's corner, it shows whole.
        xdotool("windowmove", "--sync", window, 0, 0)
        ox, oy = origin(window)
        walk.settled("reopened", lambda image: listed(image, ox, oy))
        # With the grid the project keeps for the form, which reaches the surface after it shows.
        reopened_form = open_first_form(walk, ox, oy, "reopenedForm",
                                        lambda image: inked(image, shift(SURFACE_EMPTY, ox, oy), 0))
        print("reopenedOrigin", ox, oy)

        # The start-up code typed in the script, a breakpoint with F9, F5: the program stops there.
        click(at(SCRIPT_TAB))
        walk.settled(None, lambda image: green_pixels(image, shift(LINE_15_TEXT, ox, oy)) > 20)
        click(at(EDITOR_LINE_15))
        xdotool("key", "End")
        for line in START_UP:
            xdotool("key", "Return")
            xdotool("type", "--delay", "10", line)
        xdotool("key", "ctrl+Home")
        for _ in range(BREAK_LINE - 1):
            xdotool("key", "Down")
        xdotool("key", "F9")
        marks = shift(MARKER_COLUMN, ox, oy)
        walk.settled(None, lambda image: red_pixels(image, marks) > 0)
        xdotool("key", "ctrl+s")
        wait_until(lambda: contains(form, START_UP[-1]), 10)
        xdotool("key", "F5")
        stopped = output.wait_for("Paused at %d," % BREAK_LINE, timeout=20)
        print("stopped", "yes" if stopped else "no")
        if not stopped:
            return
        debuggee = wait_until(lambda: children(ide.pid), 5)
        # The program's window lies over the IDE's: the IDE comes forward, its debug pane shown.
        xdotool("windowraise", window)
        click(at(DEBUG_TAB))
        paused = walk.settled("paused", lambda image: arrow_below_break(image, marks) is not None)
        print("pausedArrowBelowBreak", arrow_below_break(paused, marks))
        print("variablesInk", dark_pixels(paused, shift(VARIABLES, ox, oy)))
        if debuggee:
            before = ticks(debuggee[0])
            time.sleep(2)
            print("pausedTicks", ticks(debuggee[0]) - before)
        # F10 steps over one line; F5 runs to the end, whose output reaches the output pane.
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "F10")
        stepped = output.wait_for("Paused at %d," % (BREAK_LINE + 1), timeout=20)
        print("stepped", "yes" if stepped else "no")
        stepped_screen = walk.settled("stepped", lambda image: arrow_below_break(image, marks) != arrow_below_break(
            paused, marks))
        print("steppedArrowBelowBreak", arrow_below_break(stepped_screen, marks))
        xdotool("key", "--window", window, "F5")
        # The program's own log line has its actor's tag in brackets; the IDE's output pane line has none.
        printed = wait_until(lambda: any("DbgL" in line and "i=2" in line and "[" not in line
                                         for line in list(output.lines)), 20)
        ended = wait_until(lambda: not children(ide.pid), 20)
        print("printed", "yes" if printed else "no")
        print("debuggeeEnded", "yes" if ended else "no")
        click(at(OUTPUT_TAB))
        shown = walk.settled("output", lambda image: inked(image, shift(OUTPUT_TEXT, ox, oy), 0, 180))
        print("outputInk", dark_pixels(shown, shift(OUTPUT_TEXT, ox, oy), 180))

        # A property the form does not have, on the empty line after the button's block: the error
        # view lists the error, the status line says it.
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        for _ in range(12):
            xdotool("key", "Down")
        xdotool("key", "End")
        xdotool("type", "--delay", "10", "bogus = 1;")
        click(at(DESIGN_TAB))
        # The script stays: the status line says why.
        walk.settled(None, lambda image: inked(image, shift(STATUS_LINE, ox, oy), 20))
        click(at(ERRORS_TAB))
        shown = walk.settled("errors", lambda image: red_pixels(image, shift(ERROR_ROWS, ox, oy)) > 0)
        print("errorRedPixels", red_pixels(shown, shift(ERROR_ROWS, ox, oy)))
        print("statusInk", dark_pixels(shown, shift(STATUS_LINE, ox, oy)))
        # The search view finds the button's title in the project's files.
        click(at(SEARCH_TAB))
        walk.settled(None, changed_from(shown, shift(BOTTOM_LEFT, ox, oy)))
        click(at(SEARCH_TEXT))
        xdotool("type", "--delay", "10", "Hello")
        xdotool("key", "Return")
        shown = walk.settled("search", lambda image: yellow_pixels(image, shift(SEARCH_ROWS, ox, oy)) > 0)
        print("searchYellowPixels", yellow_pixels(shown, shift(SEARCH_ROWS, ox, oy)))
        xdotool("key", "ctrl+s")
        wait_until(lambda: contains(form, "bogus = 1;"), 10)
        print("secondExit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
