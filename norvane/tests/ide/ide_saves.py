#!/usr/bin/env python3
"""Files saved as a person saves them keep their own form, on the X display of the environment
(1280 x 800), with a project that lies ready in the user's documents, written by other tools: a
JEX file in UTF-8 without a byte-order mark and with line feeds, and a form whose script has no
mark and ends its lines with CRLF. Ctrl+S on the JEX file as it was opened writes the same bytes;
a line typed with Return and saved with Ctrl+S, another saved with the tool bar's Save All and
one more saved by Ctrl+F5 (which saves every changed file before it runs this one) add only
those lines, with a line feed. The form's
button given a new title in the property view (the designer writes the script anew) and saved
with Ctrl+S changes only the title's line, its line ends still CRLF. No save writes a mark, and
each clears its tab's unsaved mark. One "key value" line per finding.
  ide_saves.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os
import subprocess

from ide_lib import SCREEN, debuggee_of, wait_until, windows_of
from ide_project import control, form_folder, form_script, lay_project
from ide_screen import (EDITOR_SPOT, PROPERTY_VIEW, Walk, changed_from, click, closed, cornered,
                        dark_pixels, inked, open_first_form, open_first_jex_file, same, shift, type_title, xdotool)

MARK = b"\xef\xbb\xbf"
PLAIN = b"# written elsewhere\nvar a = 1;\n"
FORM = form_script([control("Button", "button1", (40, 40, 80, 27), "Hello")]).replace("\n", "\r\n").encode()
# The first lines of a script's text; the tool bar's Save All; the row of the documents' tabs,
# where a tab's title shows its unsaved mark; the button on the design surface and the area it
# is drawn in.
SCRIPT_TEXT = (405, 112, 700, 350)
SAVE_ALL = (131, 20)
TABS = (310, 40, 975, 68)
BUTTON = (386, 164)
BUTTON_AREA = (340, 145, 440, 185)


def lay(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def contents(path):
    try:
        with open(path, "rb") as source:
            return source.read()
    except OSError:
        return None


def stamp(path):
    """What changes when the file is written anew: its node (a save replaces the file) and time."""
    try:
        info = os.stat(path)
    except OSError:
        return None
    return info.st_ino, info.st_mtime_ns


def program_closed(ide):
    """Closes the window of the program that the IDE started, as a person closes it: whether the
    program then ended."""
    program = wait_until(lambda: debuggee_of(ide.pid), 30)
    shown = program and wait_until(lambda: (windows_of(program) or [None])[0], 30)
    if shown:
        subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "close_window.py"), shown], timeout=10)
    return bool(shown and wait_until(lambda: not debuggee_of(ide.pid), 30))


def saved(walk, path, key, before, expected, clean, ox, oy):
    """Reports the file once it was written anew after `before` (its stamp): whether it holds the
    expected bytes, has a mark, its line ends, and whether the tabs show as on the screen `clean`
    (no unsaved mark), the screen kept as OUT_DIR/KEY.png."""
    written = wait_until(lambda: stamp(path) != before, 15)
    data = contents(path) or b""
    print(key + "Written", "yes" if written else "no")
    print(key + "AsExpected", "yes" if data == expected else "no:%r" % data[:200])
    print(key + "Mark", "yes" if data.startswith(MARK) else "no")
    print(key + "LineFeeds", data.count(b"\n"))
    print(key + "CrLfs", data.count(b"\r\n"))
    box = shift(TABS, ox, oy)
    shown = walk.settled(key, lambda image: same(image, clean, box), timeout=10)
    print(key + "TabClean", "yes" if same(shown, clean, box) else "no")


def main():
    walk = Walk.from_arguments(150)
    listing = form_folder("form1") + '<jexfolder>\n<jexfile path="plain.jex" name="plain"/>\n</jexfolder>\n'
    project = lay_project(walk.home, "Saves", {}, listing)
    folder = os.path.dirname(project)
    plain, form = os.path.join(folder, "plain.jex"), os.path.join(folder, "form1.jex")
    lay(folder, "plain.jex", PLAIN)
    lay(folder, "form1.jex", FORM)
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)

        # The JEX file, saved with Ctrl+S as it was opened.
        opened = open_first_jex_file(walk, ox, oy, "plainOpened",
                                     lambda image: inked(image, shift(SCRIPT_TEXT, ox, oy), 50, 160))
        click(at(EDITOR_SPOT))
        before = stamp(plain)
        xdotool("key", "ctrl+s")
        saved(walk, plain, "unchanged", before, PLAIN, opened, ox, oy)

        # A line typed with Return and saved with Ctrl+S.
        xdotool("key", "ctrl+End")
        xdotool("type", "--delay", "20", "# 1")
        xdotool("key", "Return")
        xdotool("type", "--delay", "20", "# 2")
        walk.settled(None, changed_from(opened, shift(TABS, ox, oy)))
        before = stamp(plain)
        xdotool("key", "ctrl+s")
        saved(walk, plain, "typed", before, PLAIN + b"# 1\n# 2", opened, ox, oy)

        # Another line, saved by the tool bar's Save All.
        xdotool("key", "Return")
        xdotool("type", "--delay", "20", "# 3")
        walk.settled(None, changed_from(opened, shift(TABS, ox, oy)))
        before = stamp(plain)
        click(at(SAVE_ALL))
        saved(walk, plain, "saveAll", before, PLAIN + b"# 1\n# 2\n# 3", opened, ox, oy)

        # And one more, saved by Ctrl+F5 before it runs the file; the program's window closed.
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+End", "Return")
        xdotool("type", "--delay", "20", "# 4")
        walk.settled(None, changed_from(opened, shift(TABS, ox, oy)))
        before = stamp(plain)
        xdotool("key", "ctrl+F5")
        print("runEnded", "yes" if program_closed(ide) else "no")
        saved(walk, plain, "run", before, PLAIN + b"# 1\n# 2\n# 3\n# 4", opened, ox, oy)

        # The form's button retitled in the property view, saved with Ctrl+S.
        button = shift(BUTTON_AREA, ox, oy)
        form_opened = open_first_form(walk, ox, oy, "formOpened", lambda image: dark_pixels(image, button) > 40)
        click(at(BUTTON))
        selected = walk.settled(None, changed_from(form_opened, shift(PROPERTY_VIEW, ox, oy)))
        type_title(walk, ox, oy, selected, '"Changed"')
        walk.settled(None, changed_from(form_opened, button))
        before = stamp(form)
        xdotool("key", "ctrl+s")
        saved(walk, form, "form", before, FORM.replace(b'"Hello"', b'"Changed"'), form_opened, ox, oy)
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
