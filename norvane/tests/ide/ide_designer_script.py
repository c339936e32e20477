#!/usr/bin/env python3
"""The designer and the form's script side by side, on the X display of the environment
(1280 x 800), with a project that lies ready in the user's documents (a form with a button, a
label and start-up code): a breakpoint set with F9 in the start-up code stays on its statement
while the designer writes the script anew (a button pasted, the label dragged, both taken back
with Ctrl+Z and the paste brought again with Ctrl+Shift+Z), and F5 after the save stops there, at
the statement's new line, not at its old one. The program prints a line of 4 MB, which the Output
pane shows cut, not left out. The form renamed in its script and saved shows its new name in the
Properties view. A new form whose design-time run warns lists its warning at once after its first
save. The IDE closed ends with 0. One "key value" line per finding.
  ide_designer_script.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os

from ide_lib import debuggee_of, wait_until
from ide_project import control, form_script, lay_project
from ide_screen import (DESIGN_TAB, DOCUMENT, EDITOR_SPOT, MARKER_COLUMN, OUTPUT_TAB, OUTPUT_TEXT, PROPERTY_VIEW,
                        SCRIPT_TAB, Walk, arrow_below_break, changed_from, click, closed, contains, cornered,
                        dark_pixels, error_rows, errors_cleared, new_form_built, open_first_form, red_pixels, same,
                        saved_as_proposed, shift, text_of, window_named, xdotool)

# The start-up code: the statement the breakpoint is set on, a line of 4 MB printed (22 doublings
# of one character), and the program's end.
STATEMENT = "i = i + 1;"
START_UP = ("\t\tvar i = 1;\n\t\t%s\n\t\tvar wide = \"#\";\n\t\tfor (var k = 0; k < 22; k++) { wide = wide + wide; }\n"
            "\t\tprint(wide);\n\t\tprint(\"after \" + str(i));\n\t\t_quit();\n" % STATEMENT)
FORM = form_script([control("Button", "button1", (40, 40, 80, 27), "Hello"),
                    control("Label", "label1", (40, 120, 120, 24), "A label")], START_UP)

# Places in the shell's window: the button and the label on the design surface, an empty spot
# of the surface where the copy is dropped.
BUTTON = (386, 164)
LABEL = (370, 244)
EMPTY_SPOT = (700, 360)
# A spot of the form that the paste leaves free.
FORM_SPOT = (840, 240)
PASTE_AREA = (560, 300, 900, 420)
LABEL_AREA = (340, 225, 560, 300)
# The selected object's name above the Properties view's rows.
PROPERTY_NAME = (985, 110, 1245, 130)
# Where the Output pane's rows lie, 15 pixels apart from its top: the printed wide line and the
# right end of the pane's text, where only a line as wide as the pane reaches.
OUTPUT_RIGHT_END = (420, 560, 505, 740)


def line_of(path, text):
    """The 1-based line of the file that holds the text; 0 when none does."""
    for number, line in enumerate((text_of(path) or "").split("\n"), 1):
        if text in line:
            return number
    return 0


def mean_row(image, box, wanted):
    rows = [y for y in range(box[1], box[3]) for x in range(box[0], box[2]) if wanted(image.getpixel((x, y))[:3])]
    return sum(rows) / len(rows) if rows else None


def main():
    walk = Walk.from_arguments(200)
    walk.copies()  # the button, to paste it
    project = lay_project(walk.home, "Shop", {"form1.jex": FORM})
    folder = os.path.dirname(project)
    form = os.path.join(folder, "form1.jex")
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        opened = open_first_form(walk, ox, oy, "opened")
        document = shift(DOCUMENT, ox, oy)
        marks = shift(MARKER_COLUMN, ox, oy)

        # F9 on the statement in the start-up code.
        old_line = line_of(form, STATEMENT)
        click(at(SCRIPT_TAB))
        walk.settled(None, changed_from(opened, document))
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", *["Down"] * (old_line - 1), "F9")
        marked = walk.settled("breakpointSet", lambda image: red_pixels(image, marks) > 0)

        # On the surface: a copy of the button pasted, the label dragged; both taken back, the
        # paste brought again.
        click(at(DESIGN_TAB))
        walk.settled(None, changed_from(marked, document))
        click(at(BUTTON))
        selected = walk.settled(None, lambda image: True)
        xdotool("key", "ctrl+c", "ctrl+v")
        xdotool("mousemove", *at(EMPTY_SPOT), "click", 1)
        pasted = walk.settled("pasted", changed_from(selected, shift(PASTE_AREA, ox, oy)))
        xdotool("mousemove", *at(LABEL), "mousedown", 1)
        for step in range(1, 5):
            xdotool("mousemove", ox + LABEL[0] + 20 * step, oy + LABEL[1] + 5 * step)
        xdotool("mouseup", 1)
        dragged = walk.settled("dragged", changed_from(pasted, shift(LABEL_AREA, ox, oy)))
        xdotool("key", "ctrl+z")
        undragged = walk.settled(None, changed_from(dragged, shift(LABEL_AREA, ox, oy)))
        xdotool("key", "ctrl+z")
        unpasted = walk.settled(None, changed_from(undragged, shift(PASTE_AREA, ox, oy)))
        xdotool("key", "ctrl+shift+z")
        walk.settled("repasted", changed_from(unpasted, shift(PASTE_AREA, ox, oy)))
        xdotool("key", "ctrl+s")
        wait_until(lambda: contains(form, "button2"), 10)
        new_line = line_of(form, STATEMENT)
        print("statementMoved", "yes" if new_line > old_line else "no")

        # F5: the program stops at the statement, where the editor shows the breakpoint.
        click(at(SCRIPT_TAB))
        walk.settled(None, lambda image: True)
        xdotool("key", "F5")
        stopped = output.wait_for("Paused at %d," % new_line, timeout=30)
        print("stoppedAtStatement", "yes" if stopped else "no")
        print("stoppedAtOldLine", "yes" if output.has("Paused at %d," % old_line) else "no")
        if stopped:
            xdotool("windowraise", window)
            paused = walk.settled("paused", lambda image: arrow_below_break(image, marks) is not None)
            print("pausedArrowBelowBreak", arrow_below_break(paused, marks))
        # On, from wherever it stopped, to its end.
        resumed = 0
        while not output.has("after 2") and debuggee_of(ide.pid) and resumed < 3:
            if output.count("Paused at") > resumed:
                resumed = output.count("Paused at")
                xdotool("windowfocus", "--sync", window)
                xdotool("key", "--window", window, "F5")
            wait_until(lambda: output.has("after 2") or output.count("Paused at") > resumed, 10)
        ended = wait_until(lambda: output.has("after 2") and not debuggee_of(ide.pid), 30)
        print("programEnded", "yes" if ended else "no")
        # Its line of 4 MB: in the Output pane, cut, its first characters reaching the pane's end.
        click(at(OUTPUT_TAB))
        shown = walk.settled("output", lambda image: dark_pixels(image, shift(OUTPUT_TEXT, ox, oy)) > 0)
        print("wideLineInk", dark_pixels(shown, shift(OUTPUT_RIGHT_END, ox, oy)))

        # The form selected, renamed in its script and saved: the Properties view names it anew.
        click(at(DESIGN_TAB))
        properties = shift(PROPERTY_VIEW, ox, oy)
        button_shown = walk.settled(None, lambda image: dark_pixels(image, properties) > 200)
        click(at(FORM_SPOT))
        before = walk.settled("namedForm1", lambda image: dark_pixels(image, properties) > 200 and
                              not same(image, button_shown, properties))
        click(at(SCRIPT_TAB))
        walk.settled(None, changed_from(before, document))
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", "Home", "shift+End")
        xdotool("type", "--delay", "10", "Form mainForm {")
        xdotool("key", "ctrl+s")
        wait_until(lambda: contains(project, 'name="mainForm"'), 10)
        click(at(DESIGN_TAB))
        name = shift(PROPERTY_NAME, ox, oy)
        renamed = walk.settled("renamedForm", lambda image: dark_pixels(image, properties) > 200 and
                               not same(image, before, name))
        print("renamedPropertiesInk", dark_pixels(renamed, properties))
        print("propertiesRenamed", "no" if same(renamed, before, name) else "yes")

        # A new form whose design-time run warns: its warning is listed, and again at once after
        # its first save.
        errors_cleared(walk, ox, oy)
        new_form_built(walk, ide, window, ox, oy, "var shown = Waiting;")
        warned = walk.settled("warned", lambda image: error_rows(image, ox, oy) > 0)
        print("warnedRows", error_rows(warned, ox, oy))
        xdotool("key", "ctrl+s")
        saved_as_proposed(walk)
        second = os.path.join(folder, "form2.jex")
        wait_until(lambda: contains(second, "Waiting"), 10)
        saved = walk.settled("warnedSaved", lambda image: not window_named("Save As") and
                             error_rows(image, ox, oy) > 0)
        print("warnedSavedRows", error_rows(saved, ox, oy))
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
