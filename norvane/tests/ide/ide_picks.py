#!/usr/bin/env python3
"""Values picked from the lists of the property view's boxes, on the X display of the environment
(1280 x 800), with a project that lies ready in the user's documents (a form with a label): a
colour (bgColor), a name of an enumeration (acceptDrop) and a truth value (active), each chosen
from its box's list by the pointer and then by the keys (the list opened, Down or Up, Return),
with the Properties pane docked and then floating on a window of its own. Each pick is taken as
a typed value is: the label shows the colour, the form's tab is marked as changed and Ctrl+S
writes the values. One "key value" line per finding.
  ide_picks.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os

from ide_lib import wait_until
from ide_project import control, form_script, lay_project
from ide_screen import (FORM_TAB_TITLE, PROPERTY_VIEW, Walk, changed_from, click, contains, cornered, dark_pixels,
                        new_window, open_first_form, same, shift, text_of, window_box, window_named, xdotool)

FORM = form_script([control("Label", "label1", (40, 40, 120, 24), "A label")])
# The label on the design surface and the box inside its selection's handles.
LABEL = (370, 164)
LABEL_AREA = (347, 152, 462, 170)
# The docked Properties pane's title, which a double click floats, and its top left corner; the
# value cells' drop-down arrows of the label's first rows (sorted by name), and their rows.
PROPERTIES_TITLE = (1019, 53)
PANE_CORNER = (980, 39)
ARROW_X = 1253
ROWS = {"acceptDrop": 190, "active": 213, "bgColor": 236}
# Where the floating pane is put: away from where it was docked, over the main window.
FLOAT_AT = (420, 300)

# The picks: per place and way, the row, the index of its current entry and of the entry picked
# (by the pointer) or the keys pressed in the open list before Return, and what the saved file
# then holds. The colours are what the label then shows.
PICKS = [
    ("docked", "pointer", [("bgColor", 0, 6, "bgColor = Color.RED;"), ("acceptDrop", 0, 1, "acceptDrop = DROP_FILE;"),
                           ("active", 0, 1, "active = false;")], (255, 0, 0)),
    ("docked", "keys", [("bgColor", ["Down", "Down"], "bgColor = Color.YELLOW;"),
                        ("acceptDrop", ["Down"], "acceptDrop = DROP_STRING;"), ("active", ["Up"], "active = true;")],
     (255, 255, 0)),
    ("floating", "pointer", [("bgColor", 8, 9, "bgColor = Color.DGREEN;"),
                             ("acceptDrop", 2, 3, "acceptDrop = DROP_OBJECT;"), ("active", 0, 1, "active = false;")],
     (0, 128, 0)),
    ("floating", "keys", [("bgColor", ["Down"], "bgColor = Color.GREEN;"),
                          ("acceptDrop", ["Down"], "acceptDrop = DROP_COPYMODE;"), ("active", ["Up"], "active = true;")],
     (0, 255, 0)),
]


def highlight(image, box):
    """The rows (first, last) of an open list's current entry, drawn on the selection's blue, in
    the list's box; None while the list shows none."""
    rows = [y for y in range(box[1], box[3]) if (lambda p: p[2] > 180 and p[0] < 80)(image.getpixel((box[0] + 4, y)))]
    return (rows[0], rows[-1]) if rows else None


def entry_centre(image, box, current, index):
    """The centre of the open list's entry of the index, the entry of the index `current` drawn
    current: the entries stand one a row, each as high as the current one and a line."""
    first, last = highlight(image, box)
    pitch = last - first + 2
    return (box[0] + box[2]) // 2, first + (index - current) * pitch + pitch // 2


def open_list(walk, ide, known, at, row):
    """A click on the row's drop-down arrow: the box of the list it opens and the screen once the
    list shows its current entry; (None, None) when no list opened."""
    click(at((ARROW_X, ROWS[row])))
    listed = new_window(ide, known)
    if not listed:
        return None, None
    box = window_box(listed)
    return box, walk.settled(None, lambda image: highlight(image, box) is not None)


def pick(walk, ide, known, at, way, entry):
    """One pick from the row's list, by the pointer or the keys; whether the list opened."""
    box, shown = open_list(walk, ide, known, at, entry[0])
    if not box:
        return False
    if way == "pointer":
        click(entry_centre(shown, box, entry[1], entry[2]))
    else:
        xdotool("key", "--delay", "40", *entry[1], "Return")
    # The list closed again, and the row's cell shows the pick.
    walk.settled(None, lambda image: not same(image, shown, box))
    return True


def colour_pixels(image, box, colour):
    """How many pixels of the box show the colour."""
    return sum(1 for rgb in image.crop(box).getdata() if sum(abs(a - b) for a, b in zip(rgb, colour)) < 30)


def main():
    walk = Walk.from_arguments(200)
    project = lay_project(walk.home, "Picks", {"form1.jex": FORM})
    form = os.path.join(os.path.dirname(project), "form1.jex")
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        unchanged = open_first_form(walk, ox, oy, "form")
        tab, label = shift(FORM_TAB_TITLE, ox, oy), shift(LABEL_AREA, ox, oy)
        click(at(LABEL))
        walk.settled(None, changed_from(unchanged, shift(PROPERTY_VIEW, ox, oy)))
        # The rows' places in the pane, wherever it stands.
        pane = lambda place: (ox + place[0], oy + place[1])  # noqa: E731
        known = [window]
        for place, way, entries, colour in PICKS:
            name = place + way.capitalize()
            if place == "floating" and len(known) == 1:
                xdotool("mousemove", *at(PROPERTIES_TITLE), "click", "--repeat", 2, "--delay", 80, 1)
                floated = wait_until(lambda: window_named("^Properties$"), 10)
                print("floated", "yes" if floated and floated != window else "no")
                if not floated or floated == window:
                    return
                xdotool("windowmove", "--sync", floated, *FLOAT_AT)
                fx, fy = window_box(floated)[:2]
                pane = lambda place, fx=fx, fy=fy: (fx + place[0] - PANE_CORNER[0],  # noqa: E731
                                                    fy + place[1] - PANE_CORNER[1])
                known.append(floated)
                walk.settled(None, lambda image: True)
            print(name + "Lists", sum(pick(walk, ide, known, pane, way, entry) for entry in entries))
            picked = walk.settled(name, lambda image: colour_pixels(image, label, colour) > 500)
            print(name + "Colour", colour_pixels(picked, label, colour))
            # The tab's title gains its mark; the save takes it off again.
            print(name + "Marked", "yes" if dark_pixels(picked, tab) > dark_pixels(unchanged, tab) else "no")
            xdotool("key", "ctrl+s")
            saved = wait_until(lambda: all(contains(form, entry[-1]) for entry in entries), 10)
            print(name + "Saved", "yes" if saved else repr(text_of(form)))
            unchanged = walk.settled(None, lambda image: dark_pixels(image, tab) < dark_pixels(picked, tab))
        print("warnings", len(walk.warnings()))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
