#!/usr/bin/env python3
"""The IDE's views as a designer uses them, on the X display of the environment (1280 x 800), with
a project that lies ready in the user's documents: a form with a button, a label and a label of
no width, and a JEX file of 100,000 lines that each name "alpha". Replace All of "alpha" by
"omega" in the file answers in a moment with its count, and Ctrl+Z takes the 100,000
replacements back at once; after a save of the form the Classes tab lists classes in each of its
modes; in the Objects view a double click on the label of no width opens its script without a
warning, and a click selects it on the form and in Properties (its name typed there renames it
in the saved script); F1 on "Spread" opens a box that fits the screen, its OK in reach; the search view's
Search and Replace shows its Replace Text row inside the pane. The Properties pane floated and
the Debug pane closed, the IDE closed and started again keeps both so. One "key value" line per
finding.
  ide_views.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os

from ide_lib import wait_until
from ide_project import control, form_folder, form_script, lay_project
from ide_screen import (DESIGN_TAB, DOCUMENT, DOCUMENT_TOOLS, EDITOR_SPOT, ERRORS_TAB, LEFT_VIEW, SCRIPT_TAB, Walk,
                        changed_from, click, close_box, closed, contains, cornered, dark_pixels, error_rows,
                        errors_shown, inked, named_window, open_first_form, open_first_jex_file, same, shift,
                        window_box, window_named, xdotool)

FORM = form_script([control("Button", "button1", (40, 40, 120, 30), "Go"),
                    control("Label", "label1", (40, 100, 120, 27), "Hi"),
                    control("Label", "zero", (300, 40, 0, 27), "Z")])
BIG = "".join("# line %d alpha\n" % i for i in range(100000))
# The script editor's find button and its search bar's find and replace boxes and Replace All.
FIND_TOOL = (326, 89)
REPLACE_BOX = (500, 461)
REPLACE_ALL = (917, 461)
# The first lines of a script's text.
SCRIPT_TEXT = (405, 112, 700, 350)
# The right side's Properties and Objects tabs, the Objects view's expander of the form and
# its third child's row, and the name box at the top of the Properties view.
PROPERTIES_TAB = (1025, 468)
OBJECTS_TAB = (1108, 468)
FORM_OBJECT_EXPANDER = (1010, 187)
THIRD_OBJECT = (1080, 256)
NAME_BOX = (1110, 120)
# The right side's view above its tabs, and the panes' group below on the left, which a click
# on one of their tabs changes.
RIGHT_VIEW = (982, 110, 1270, 440)
BOTTOM_LEFT_PANE = (2, 520, 512, 740)
# The left side's Classes tab, the class view's rows and its three mode buttons, the one in use
# (Placeable) last: choosing the mode in use lists nothing anew.
CLASSES_TAB = (106, 468)
CLASS_LIST = (2, 130, 298, 440)
CLASS_MODES = {"Instantiable": (94, 87), "Hierarchy": (128, 87), "Placeable": (60, 87)}
# The panes below: the Search tab, the search view's text box and Search and Replace, and the
# places of the Replace Text row's label and button once it shows under the search row.
SEARCH_TAB = (346, 762)
SEARCH_TEXT = (150, 541)
SEARCH_AND_REPLACE = (345, 541)
REPLACE_LABEL = (9, 575, 55, 597)
REPLACE_BUTTON = (455, 575, 500, 597)
# The Properties pane's title, which a double click floats, the Debug pane's close button and
# its title, which names the pane of its group in front.
PROPERTIES_TITLE = (1019, 53)
DEBUG_CLOSE = (1272, 503)
DEBUG_TITLE = (526, 494, 640, 512)


def differing(first, second, box):
    """How many pixels of the box differ between two screens."""
    a, b = first.crop(box).tobytes(), second.crop(box).tobytes()
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def replace_all(walk, window, at, ox, oy):
    """Replace All of alpha by omega in the 100,000-line JEX file, then Ctrl+Z."""
    opened = open_first_jex_file(walk, ox, oy, "bigOpened",
                                 lambda image: inked(image, shift(SCRIPT_TEXT, ox, oy), 200))
    # The text as it was, with no find marks: what Ctrl+Z brings back, but for the caret.
    unmarked = lambda image: differing(opened, image, shift(SCRIPT_TEXT, ox, oy)) < 40  # noqa: E731
    click(at(FIND_TOOL))
    walk.settled(None, changed_from(opened, shift((306, 380, 975, 480), ox, oy)))
    xdotool("type", "--delay", "20", "alpha")
    click(at(REPLACE_BOX))
    xdotool("type", "--delay", "20", "omega")
    before = walk.settled("findTyped", lambda image: True)
    walk.quiet()
    # What it costs the IDE's processor: the time on the clock is the machine's load as well.
    used = walk.used()
    click(at(REPLACE_ALL))
    box = named_window("Replacement Results", timeout=60)
    print("replaceAllProcessorSeconds", round(walk.processor_seconds(used), 1) if box else "none")
    if not box:
        return
    replaced = walk.settled("replaced", lambda image: inked(image, window_box(box), 20))
    print("replacedChanged", differing(before, replaced, shift(SCRIPT_TEXT, ox, oy)))
    close_box("Replacement Results", window)
    click(at(EDITOR_SPOT))
    walk.settled(None, lambda image: True)
    used = walk.used()
    xdotool("key", "ctrl+z")
    undone = walk.settled("undone", unmarked, timeout=60)
    print("undoProcessorSeconds", round(walk.processor_seconds(used), 1))
    print("undoneDiffers", differing(opened, undone, shift(SCRIPT_TEXT, ox, oy)))


def classes_after_save(walk, at, ox, oy, form):
    """A line added to the form's script and saved, the Classes tab in each of its modes."""
    walk.clicked(at(SCRIPT_TAB), shift(DOCUMENT, ox, oy))
    click(at(EDITOR_SPOT))
    xdotool("key", "ctrl+End")
    xdotool("type", "--delay", "20", "# kept")
    xdotool("key", "ctrl+s")
    wait_until(lambda: contains(form, "# kept"), 10)
    walk.clicked(at(DESIGN_TAB), shift(DOCUMENT, ox, oy))
    walk.clicked(at(CLASSES_TAB), shift(LEFT_VIEW, ox, oy))
    for mode, place in CLASS_MODES.items():
        click(at(place))
        shown = walk.settled("classes" + mode, lambda image: inked(image, shift(CLASS_LIST, ox, oy), 200), timeout=5)
        print("classes%sInk" % mode, dark_pixels(shown, shift(CLASS_LIST, ox, oy)))


def objects_view(walk, at, ox, oy, form):
    """The label of no width double-clicked in the Objects view, then chosen there and renamed
    in Properties, and the form saved."""
    walk.clicked(at(OBJECTS_TAB), shift(RIGHT_VIEW, ox, oy))
    click(at(FORM_OBJECT_EXPANDER))
    listed = walk.settled("objects", lambda image: inked(image, shift((1040, 245, 1175, 267), ox, oy), 10))
    # A double click on its row opens its script; nothing warns.
    xdotool("mousemove", ox + THIRD_OBJECT[0], oy + THIRD_OBJECT[1], "click", "--repeat", 2, "--delay", 80, 1)
    scripted = walk.settled("doubleClicked", changed_from(listed, shift(DOCUMENT_TOOLS, ox, oy)), timeout=5)
    print("doubleClickOpenedScript", "no" if same(listed, scripted, shift(DOCUMENT_TOOLS, ox, oy)) else "yes")
    print("pathNameWarnings", len(walk.warnings("pathName")))
    click(at(ERRORS_TAB))
    errors = walk.settled(None, errors_shown(ox, oy))
    print("errorRows", error_rows(errors, ox, oy))

    # Chosen there, it is what Properties shows: its name typed there renames it.
    walk.clicked(at(DESIGN_TAB), shift(DOCUMENT, ox, oy))
    click(at(THIRD_OBJECT))
    walk.settled(None, lambda image: True)
    walk.clicked(at(PROPERTIES_TAB), shift(RIGHT_VIEW, ox, oy), "chosen")
    click(at(NAME_BOX))
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "20", "seen")
    xdotool("key", "Return")
    walk.settled(None, lambda image: True)
    xdotool("key", "ctrl+s")
    saved = wait_until(lambda: contains(form, "Label seen") or contains(form, "Form seen"), 10)
    print("renamedIs", "label" if contains(form, "Label seen") else "form" if saved else "nothing")


def help_box(walk, window, at, ox, oy):
    """F1 on "Spread" in the form's script."""
    walk.clicked(at(SCRIPT_TAB), shift(DOCUMENT, ox, oy))
    click(at(EDITOR_SPOT))
    xdotool("key", "ctrl+End")
    xdotool("type", "--delay", "20", "# Spread")
    xdotool("key", "Left", "Left")
    xdotool("key", "F1")
    box = named_window("^Spread$")
    print("helpBox", " ".join(str(v) for v in window_box(box)) if box else "none")
    if box:
        place = window_box(box)
        shown = walk.settled("help", lambda image: inked(image, place, 20))
        # OK stands in the box's last 60 rows: its text is drawn there, on the screen.
        bottom = (place[0], max(place[1], place[3] - 60), place[2], min(place[3], 799))
        print("helpOkInk", dark_pixels(shown, bottom))
        close_box("^Spread$", window)
    # The script keeps the word: nothing is left unsaved.
    xdotool("key", "ctrl+s")
    walk.settled(None, lambda image: True)


def search_view(walk, at, ox, oy):
    walk.clicked(at(SEARCH_TAB), shift(BOTTOM_LEFT_PANE, ox, oy))
    click(at(SEARCH_TEXT))
    xdotool("type", "--delay", "20", "Go")
    click(at(SEARCH_AND_REPLACE))
    shown = walk.settled("searched", lambda image: inked(image, shift((2, 600, 512, 740), ox, oy), 50))
    print("replaceLabelInk", dark_pixels(shown, shift(REPLACE_LABEL, ox, oy)))
    # The button is disabled until a replacement text is typed: its text is grey.
    print("replaceButtonInk", dark_pixels(shown, shift(REPLACE_BUTTON, ox, oy), 200))


def main():
    # Every wait of this walk is for what its step brings about: on a loaded machine each may
    # take as long as the walk's deadline allows.
    walk = Walk.from_arguments(320, patience=10)
    project = lay_project(walk.home, "Views", {"form1.jex": FORM, "big.jex": BIG},
                          form_folder("form1") + '<jexfolder>\n<jexfile path="big.jex" name="big"/>\n</jexfolder>\n')
    form = os.path.join(os.path.dirname(project), "form1.jex")
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        replace_all(walk, window, at, ox, oy)
        open_first_form(walk, ox, oy, "opened")
        classes_after_save(walk, at, ox, oy, form)
        objects_view(walk, at, ox, oy, form)
        help_box(walk, window, at, ox, oy)
        search_view(walk, at, ox, oy)

        # The Properties pane floated, the Debug pane closed: so they are after a new start.
        click(at(PROPERTIES_TAB))
        before = walk.settled(None, lambda image: True)
        xdotool("mousemove", ox + PROPERTIES_TITLE[0], oy + PROPERTIES_TITLE[1], "click", "--repeat", 2, "--delay",
                80, 1)
        floated = wait_until(lambda: window_named("^Properties$"), 10)
        print("floated", "yes" if floated else "no")
        click(at(DEBUG_CLOSE))
        walk.settled("paneLayout", changed_from(before, shift(DEBUG_TITLE, ox, oy)))
        print("firstExit", closed(window, ide))
        ide, output, window = walk.start("reopenWindow", project)
        if not window:
            return
        ox, oy, at, reopened = cornered(walk, window, "reopened")
        properties = wait_until(lambda: window_named("^Properties$"), 10)
        print("propertiesFloating", "yes" if properties and properties != window else "no")
        # The group below on the right names the pane in front: Debug again, or Eval after it.
        print("debugPaneBack", "yes" if same(before, reopened, shift(DEBUG_TITLE, ox, oy)) else "no")
        print("secondExit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
