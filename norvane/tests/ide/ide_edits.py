#!/usr/bin/env python3
"""Editing a form as a person does, on the X display of the environment (1280 x 800), with a
project that lies ready in the user's documents (two forms): a name that is no name typed into
the property view is refused at once with a box, and the next property edit reaches the script
and the saved file; Ctrl+Z with the focus in the property view takes that edit back; a pasted
button goes again with Ctrl+Z; a label deleted with Delete comes back with Ctrl+Z and goes again
with Ctrl+Shift+Z; the form renamed in its script to the name of the project's other form is
refused with a box, and the project keeps one form of each name. None of this logs a warning.
Screens go to OUT_DIR as PNG files named after the step; one "key value" line per finding; every
wait is bounded and every process started here is ended by its id.
  ide_edits.py NORVANE OUT_DIR [SLOWNESS]
SLOWNESS: how many times slower than a debug build the programs run here (1 when not given);
every bound is that many times longer."""
import os
import sys

from ide_lib import set_deadline, wait_until
from ide_screen import (DOCUMENT, SCRIPT_TAB, Walk, changed_from, click, closed, contains, dark_pixels, drawn,
                        listed, named_window, open_first_form, origin, same, shift, window_named, xdotool)

FORM = """Form form1 {
\tx = 0;
\ty = 0;
\twidth = 800;
\theight = 600;
\tButton button1 {
\t\tx = 40;
\t\ty = 40;
\t\twidth = 80;
\t\theight = 27;
\t\ttitle = "Hello";
\t}
\tLabel label1 {
\t\tx = 40;
\t\ty = 120;
\t\twidth = 120;
\t\theight = 24;
\t\ttitle = "A label";
\t}

\tif (!Application.DESIGNTIME) {
\t}
}
"""

# Places in the shell's window: the button and the label on the design surface, an empty spot
# of the surface, the property view's name field, its rows (the title's value among them once
# scrolled to the end), the design tab.
BUTTON = (386, 164)
BUTTON_AREA = (340, 145, 440, 185)
LABEL = (370, 244)
LABEL_AREA = (340, 225, 480, 265)
EMPTY_SPOT = (700, 360)
PASTE_AREA = (560, 300, 900, 420)
NAME_FIELD = (1110, 120)
PROPERTY_ROWS = (1060, 250)
TITLE_VALUE = (1190, 192)
PROPERTY_VIEW = (982, 155, 1270, 330)
TITLE_CELL = (1130, 181, 1265, 203)
DESIGN_TAB = (340, 468)
EDITOR_TEXT = (700, 180)


def project_file(files):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<quillon fileversion="06.00.00">\n<project name="Shop">\n'
            "<files>\n<formfolder>\n%s</formfolder>\n</files>\n</project>\n</quillon>\n" % files)


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def warnings(walk):
    """The warning lines ("W" after the time) that the IDE wrote."""
    return [line for output in walk.logs for line in list(output.lines)
            if len(line.split()) > 1 and line.split()[1] == "W"]


def box_answered(walk, name):
    """Whether the IDE's box ("Quillon") showed, kept as OUT_DIR/name.png; it is closed."""
    box = named_window("^Quillon$")
    if not box:
        return "none"
    walk.settled(name, drawn(box))
    xdotool("key", "Return")
    wait_until(lambda: not window_named("^Quillon$"), 5)
    return "shown"


def main():
    norvane, out = sys.argv[1:3]
    set_deadline(100, float(sys.argv[3]) if len(sys.argv) > 3 else 1)
    walk = Walk(norvane, out)
    folder = os.path.join(walk.home, "Documents", "Shop")
    os.makedirs(folder)
    form = os.path.join(folder, "form1.jex")
    write(form, FORM)
    write(os.path.join(folder, "form2.jex"), FORM.replace("form1", "form2"))
    project = os.path.join(folder, "Shop.qdp")
    write(project, project_file('<form path="form1.jex" name="form1"/>\n<form path="form2.jex" name="form2"/>\n'))
    try:
        ide, output, window = walk.start(project)
        print("window", window or "none")
        if not window:
            return
        xdotool("windowmove", "--sync", window, 0, 0)
        ox, oy = origin(window)
        at = lambda place: (ox + place[0], oy + place[1])  # noqa: E731
        walk.settled(None, lambda image: listed(image, ox, oy))
        button = shift(BUTTON_AREA, ox, oy)
        opened = open_first_form(walk, ox, oy, "form", lambda image: dark_pixels(image, button) > 40)

        # The button selected, a name that is no name typed into its name field: a box says why.
        click(at(BUTTON))
        properties = shift(PROPERTY_VIEW, ox, oy)
        selected = walk.settled(None, changed_from(opened, properties))
        click(at(NAME_FIELD))
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", "my button")
        xdotool("key", "Return")
        print("refusedNameBox", box_answered(walk, "refusedName"))
        # The next property edit reaches the script: its title, saved.
        xdotool("mousemove", *at(PROPERTY_ROWS))
        for _ in range(30):
            xdotool("click", 5)
        xdotool("click", 4)
        xdotool("click", 4)
        scrolled = walk.settled(None, changed_from(selected, properties))
        click(at(TITLE_VALUE))
        walk.settled(None, changed_from(scrolled, shift(TITLE_CELL, ox, oy)))
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", '"Changed"')
        xdotool("key", "Return")
        titled = walk.settled("titled", changed_from(opened, button))
        xdotool("key", "ctrl+s")
        print("editSaved", "yes" if wait_until(lambda: contains(form, 'title = "Changed";') and
                                               contains(form, "Button button1 {"), 10) else "no")
        # Ctrl+Z in the property view takes the edit back; saved, the file has the old title.
        xdotool("key", "ctrl+z")
        walk.settled("undoneInView", changed_from(titled, button))
        xdotool("key", "ctrl+s")
        print("undoneInView", "yes" if wait_until(lambda: contains(form, 'title = "Hello";'), 10) else "no")

        # A copy of the button pasted onto the surface, then taken back with Ctrl+Z.
        pasted_area = shift(PASTE_AREA, ox, oy)
        click(at(BUTTON))
        before_paste = walk.settled(None, lambda image: True)
        xdotool("key", "ctrl+c", "ctrl+v")
        xdotool("mousemove", *at(EMPTY_SPOT), "click", 1)
        pasted = walk.settled("pasted", changed_from(before_paste, pasted_area))
        print("pasted", "no" if same(pasted, before_paste, pasted_area) else "yes")
        xdotool("key", "ctrl+z")
        unpasted = walk.settled("unpasted", changed_from(pasted, pasted_area))
        print("pasteUndone", "yes" if same(unpasted, before_paste, pasted_area) else "no")

        # The label deleted, back with Ctrl+Z, gone again with Ctrl+Shift+Z.
        label = shift(LABEL_AREA, ox, oy)
        click(at(LABEL))
        with_label = walk.settled(None, lambda image: True)
        xdotool("key", "Delete")
        deleted = walk.settled("deleted", changed_from(with_label, label))
        print("labelDeleted", "yes" if dark_pixels(deleted, label) == 0 else "no")
        xdotool("key", "ctrl+z")
        back = walk.settled("labelBack", changed_from(deleted, label))
        print("labelBack", "yes" if dark_pixels(back, label) > 20 else "no")
        xdotool("key", "ctrl+shift+z")
        again = walk.settled("labelDeletedAgain", changed_from(back, label))
        print("labelRedone", "yes" if dark_pixels(again, label) == 0 else "no")

        # Renamed in its script to the project's other form's name: refused with a box.
        click(at(SCRIPT_TAB))
        walk.settled(None, changed_from(again, shift(DOCUMENT, ox, oy)))
        # One key turns form1 into form2: no name comes between.
        click(at(EDITOR_TEXT))
        xdotool("key", "ctrl+Home", "End", "Left", "Left", "shift+Left", "2", "ctrl+s")
        print("clashBox", box_answered(walk, "clash"))
        wait_until(lambda: contains(form, "Form form2 {"), 10)
        walk.settled(None, lambda image: not window_named("^Quillon$"))
        with open(project, encoding="utf-8-sig") as listed_forms:
            text = listed_forms.read()
        print("projectForms", "%d form1 %d form2" % (text.count('name="form1"'), text.count('name="form2"')))

        print("warnings", len(warnings(walk)))
        for line in warnings(walk)[:5]:
            print("warning", line[:200].replace(" ", "_"))
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
