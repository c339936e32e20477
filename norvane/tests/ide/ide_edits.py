#!/usr/bin/env python3
"""Editing a form as a person does, on the X display of the environment (1280 x 800), with a
project that lies ready in the user's documents (two forms): a name that is no name typed into
the property view is refused at once with a box, and so is the name of another object of the
form (the label named as the button), and the next property edit reaches the script
and the saved file; Ctrl+Z with the focus in the property view takes that edit back; a pasted
button goes again with Ctrl+Z; a label deleted with Delete comes back with Ctrl+Z and goes again
with Ctrl+Shift+Z; the form renamed in its script to the name of the project's other form is
refused with a box at the save, the project keeps one form of each name and the form's tab its
name; a name typed and not saved renames nothing, and the tab closed without saving leaves the
project, its tree and its file as they were. None of this logs a warning. Last, a new form given
a property it lacks: the error view lists each failed build's rows once, lets go of the
unsaved form's rows at its first save, and keeps the warning of a build that does not fail.
One "key value" line per finding.
  ide_edits.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os

from ide_lib import wait_until
from ide_project import control, form_script, lay_project
from ide_screen import (DESIGN_TAB, DOCUMENT, EDITOR_SPOT, FORM_ROW_NAME, FORM_TAB_TITLE, PROPERTY_VIEW, SCRIPT_TAB,
                        Walk, box_shown, changed_from, click, closed, contains, cornered, dark_pixels, drawn,
                        error_rows, errors_cleared, new_form_built, new_window, open_first_form, same,
                        saved_as_proposed, shift, text_of, type_title, window_named, xdotool)

FORM = form_script([control("Button", "button1", (40, 40, 80, 27), "Hello"),
                    control("Label", "label1", (40, 120, 120, 24), "A label")])

# Places in the shell's window: the button and the label on the design surface, an empty spot
# of the surface, the property view's name field.
BUTTON = (386, 164)
BUTTON_AREA = (340, 145, 440, 185)
LABEL = (370, 244)
LABEL_AREA = (340, 225, 480, 265)
EMPTY_SPOT = (700, 360)
PASTE_AREA = (560, 300, 900, 420)
NAME_FIELD = (1110, 120)


def main():
    walk = Walk.from_arguments(150)
    project = lay_project(walk.home, "Shop", {"form1.jex": FORM, "form2.jex": FORM.replace("form1", "form2")})
    folder = os.path.dirname(project)
    form = os.path.join(folder, "form1.jex")
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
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
        print("refusedNameBox", box_shown(walk, "^Quillon$", "refusedName"))
        # The label given the button's name, which another object of the form holds: refused at
        # once with a box, the label keeping its own. The button selected again.
        click(at(LABEL))
        label_selected = walk.settled(None, changed_from(selected, properties))
        click(at(NAME_FIELD))
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", "button1")
        xdotool("key", "Return")
        print("takenNameBox", box_shown(walk, "^Quillon$", "takenName"))
        click(at(BUTTON))
        selected = walk.settled(None, changed_from(label_selected, properties))
        # The next property edit reaches the script: its title, saved.
        type_title(walk, ox, oy, selected, '"Changed"')
        titled = walk.settled("titled", changed_from(opened, button))
        xdotool("key", "ctrl+s")
        print("editSaved", "yes" if wait_until(lambda: contains(form, 'title = "Changed";') and
                                               contains(form, "Button button1 {"), 10) else "no")
        print("takenNameKept", "yes" if contains(form, "Label label1 {") and
              text_of(form).count(" button1 {") == 1 else "no")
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
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", "End", "Left", "Left", "shift+Left", "2", "ctrl+s")
        print("clashBox", box_shown(walk, "^Quillon$", "clash"))
        wait_until(lambda: contains(form, "Form form2 {"), 10)
        # Saved, the tab names the form as the project keeps it, as when it was opened.
        tab = shift(FORM_TAB_TITLE, ox, oy)
        kept = walk.settled("clashTab", lambda image: not window_named("^Quillon$") and same(image, opened, tab))
        print("clashTabName", "form1" if same(kept, opened, tab) else "other")
        with open(project, encoding="utf-8-sig") as listed_forms:
            text = listed_forms.read()
        print("projectForms", "%d form1 %d form2" % (text.count('name="form1"'), text.count('name="form2"')))

        # Another name typed over the form's and not saved: the project, its tree and the tab
        # stay as they were, also once the tab is closed without saving.
        row = shift(FORM_ROW_NAME, ox, oy)
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", "End", "Left", "Left", *["shift+Left"] * 5)
        xdotool("type", "--delay", "120", "renamed")
        typed = walk.settled("typedName", lambda image: True)
        print("typingBox", "shown" if window_named("^Quillon$") else "none")
        print("typedProjectKept", "yes" if text_of(project) == text else "no")
        print("typedTreeKept", "yes" if same(typed, kept, row) else "no")
        click((ox + (FORM_TAB_TITLE[0] + FORM_TAB_TITLE[2]) // 2, oy + (FORM_TAB_TITLE[1] + FORM_TAB_TITLE[3]) // 2), 3)
        menu = new_window(ide, [window])
        if menu:
            walk.settled(None, drawn(menu))
            xdotool("key", "Down", "Return")
            asked = new_window(ide, [window, menu])
            if asked:
                walk.settled("discardAsked", drawn(asked))
                xdotool("key", "n")
        discarded = walk.settled("discarded", lambda image: not same(image, typed, shift(DOCUMENT, ox, oy)))
        print("discardedFileKept", "yes" if contains(form, "Form form2 {") else "no")
        print("discardedProjectKept", "yes" if text_of(project) == text else "no")
        print("discardedTreeKept", "yes" if same(discarded, kept, row) else "no")

        print("warnings", len(walk.warnings()))
        for line in walk.warnings()[:5]:
            print("warning", line[:200].replace(" ", "_"))

        # A new form given a property it lacks (which warns): each failed build lists its rows
        # once, and the first save lets go of the rows of the unsaved form.
        errors_cleared(walk, ox, oy)
        new_form_built(walk, ide, window, ox, oy, "bogus = 1;")
        failed = walk.settled("failedOnce", lambda image: error_rows(image, ox, oy) > 0)
        print("failedOnceRows", error_rows(failed, ox, oy))
        click(at(DESIGN_TAB))
        again = walk.settled("failedTwice", lambda image: error_rows(image, ox, oy) > 0)
        print("failedTwiceRows", error_rows(again, ox, oy))
        xdotool("key", "ctrl+s")
        saved_as_proposed(walk)
        third = os.path.join(folder, "form3.jex")
        wait_until(lambda: contains(third, "bogus = 1;"), 10)
        saved = walk.settled("failedSaved", lambda image: not window_named("Save As") and
                             error_rows(image, ox, oy) > 0)
        print("failedSavedRows", error_rows(saved, ox, oy))
        # Built without failing, the form's own warning (an error it catches) stays listed.
        xdotool("windowfocus", "--sync", window)
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", *["Down"] * 5, "End", "shift+Home")
        xdotool("type", "--delay", "10", "function f() { try { bogus = 1; } catch (e) { } } var r = f();")
        xdotool("key", "ctrl+s")
        wait_until(lambda: contains(third, "catch (e)"), 10)
        warned = walk.settled("warnedSaved", lambda image: error_rows(image, ox, oy) == 1)
        print("warnedSavedRows", error_rows(warned, ox, oy))
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
