#!/usr/bin/env python3
"""Projects and the views beside a form, on the X display of the environment (1280 x 800), with two
projects that lie ready in the user's documents, the first with a form whose design-time run warns
('Waiting' is not found): opened, the form's Properties view lists its properties and the Errors
pane its warning; saved changed and shown on its Design tab again, the warning stays listed; the
form's tab shown again after another tab, and after a second start handed the other project over,
the Properties view still lists the form's properties, and the project tree shows the handed
project as its current one at its top; New Project named with a blank at its end makes the project
without that blank (no look-alike folder beside it) and shows it the same way. The IDE closed ends
with 0. One "key value" line per finding.
  ide_projects.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os

from ide_lib import wait_until
from ide_project import control, form_script, lay_project
from ide_screen import (DESIGN_TAB, EDITOR_SPOT, ERRORS_TAB, PROPERTY_VIEW, SCRIPT_TAB, Walk, changed_from, click,
                        closed, contains, cornered, dark_pixels, error_rows, errors_shown, inked, new_project_asked,
                        open_first_form, same, shift, window_named, xdotool)

# The form's label reads a name that no script declares: its design-time run warns.
WARNS = form_script([control("Label", "label1", (40, 40, 120, 27), "Hi", "\t\tvar shown = Waiting;\n")])
# The start tab's title and the form's in the row of document tabs; the project tree's first row
# (a project's), its name; the colour of a current row in the focused tree.
START_TAB = (365, 55)
FORM_TAB = (530, 55)
FIRST_ROW = (2, 152, 285, 175)
FIRST_NAME = (44, 152, 140, 175)


def properties_ink(image, ox, oy):
    """The ink of the property view's rows: none while it lists nothing."""
    return dark_pixels(image, shift(PROPERTY_VIEW, ox, oy))


def current_row_pixels(image, box):
    """The pixels of the box in the colour the tree gives its current row (light blue, or grey
    while another view has the focus)."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata()
               if (abs(r - 0xcc) < 24 and abs(g - 0xe8) < 24 and b > 230) or (r == g == b == 0xd9))


def main():
    walk = Walk.from_arguments(150)
    for name in ("Kept", "Other"):
        lay_project(walk.home, name, {"form1.jex": WARNS})
    try:
        ide, output, window = walk.start("window", os.path.join(walk.home, "Documents", "Kept", "Kept.qdp"))
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        tree_top = shift(FIRST_NAME, ox, oy)

        # Opened: the form's properties, and its warning in the Errors pane.
        click(at(ERRORS_TAB))
        walk.settled(None, errors_shown(ox, oy))
        opened = open_first_form(walk, ox, oy, "opened", lambda image: error_rows(image, ox, oy) > 0)
        print("openedPropertiesInk", properties_ink(opened, ox, oy))
        print("openedWarningRows", error_rows(opened, ox, oy))
        # Saved changed, then shown on its Design tab again: the warning stays.
        click(at(SCRIPT_TAB))
        walk.settled(None, changed_from(opened, shift(PROPERTY_VIEW, ox, oy)))
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+End")
        xdotool("type", "--delay", "20", "# kept\n")
        xdotool("key", "ctrl+s")
        form = os.path.join(walk.home, "Documents", "Kept", "form1.jex")
        wait_until(lambda: contains(form, "# kept"), 10)
        click(at(DESIGN_TAB))
        designed = walk.settled("designedAgain", lambda image: properties_ink(image, ox, oy) > 0)
        print("savedWarningRows", error_rows(designed, ox, oy))

        # Another tab and the form's again: the property view lists the form's properties.
        click(at(START_TAB))
        away = walk.settled(None, lambda image: properties_ink(image, ox, oy) == 0)
        click(at(FORM_TAB))
        back = walk.settled("tabBack", lambda image: not same(image, away, shift(PROPERTY_VIEW, ox, oy)), timeout=5)
        print("tabBackPropertiesInk", properties_ink(back, ox, oy))

        # A second start hands the other project over: the form's properties stay, and the
        # tree shows that project, current, at its top.
        print("handedExit", walk.hand_over(os.path.join(walk.home, "Documents", "Other", "Other.qdp")))
        xdotool("windowfocus", "--sync", window)
        handed = walk.settled("handed", lambda image: not same(image, back, tree_top))
        print("handedPropertiesInk", properties_ink(handed, ox, oy))
        print("handedTopChanged", "no" if same(handed, back, tree_top) else "yes")
        print("handedTopCurrent", current_row_pixels(handed, shift(FIRST_ROW, ox, oy)))

        # New Project "Spare " while two projects are open: made as Spare/Spare.qdp, shown at
        # the tree's top as its current project.
        if new_project_asked(walk, at, "Spare "):
            made = walk.settled("made", lambda image: not window_named("Create an empty project") and
                                not same(image, handed, tree_top))
            documents = os.path.join(walk.home, "Documents")
            print("madeFile", "yes" if os.path.isfile(os.path.join(documents, "Spare", "Spare.qdp")) else "no")
            print("folders", " ".join(sorted(repr(name) for name in os.listdir(documents))))
            print("madeTopChanged", "no" if same(made, handed, tree_top) else "yes")
            print("madeTopCurrent", current_row_pixels(made, shift(FIRST_ROW, ox, oy)))
            print("madeTopInk", dark_pixels(made, tree_top) if inked(made, tree_top, 20) else 0)
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
