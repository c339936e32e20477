#!/usr/bin/env python3
"""The IDE's window and what it says while no project is open, on an X display smaller than the
IDE's own size (1024 x 768): `norvane -ide` opens fitted to the screen; F5, Ctrl+F5 and Ctrl+S
say in the status line that there is nothing to run or save; a project name holding "/" is
refused before any folder is made; the name of a project that the documents folder holds is
never made anew: a box offers to open it, Escape leaves the dialog as it was, Return opens the
project as it is; Ctrl+F5 on a new JEX file asks for its file, says that it must be saved first
when that is cancelled, and runs it once saved; the "Norvane" tab closes like the file's, and with
no tab left the IDE stays and answers; the window moved and resized, closed and started again, comes
back where and as large as it was left; `norvane -ide` on a project file that does not exist says
so in a box, started cold and handed to the running IDE. One "key value" line per finding.
  ide_window.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os

from ide_lib import box_of, debuggee_of, wait_until, windows_of
from ide_project import control, form_script, lay_project
from ide_screen import (TOOL_BAR, Walk, box_shown, changed_from, click, close_box, closed, contains, dark_pixels,
                        document_shown, drawn, inked, listed, named_window, new_project_asked, new_window,
                        saved_as_proposed, shift, text_of, window_box, window_named, xdotool)

# Where the window is moved and how large it is made before it is closed.
MOVED_TO = (40, 30)
RESIZED_TO = (900, 650)
# The project tree's "JEX File" category, its project's row first; the row of the document tabs.
JEX_FOLDER = (90, 278)
TAB_ROW = (270, 42, 720, 68)


def close_buttons(image, box):
    """The places of the tabs' close buttons (their red) in the box, left to right."""
    crop = image.crop(box)
    columns = sorted({x for x in range(crop.width) for y in range(crop.height)
                      if (lambda r, g, b: r > 180 and g < 90 and b < 70)(*crop.getpixel((x, y))[:3])})
    places = []
    for x in columns:
        if places and x - places[-1][-1] <= 2:
            places[-1].append(x)
        else:
            places.append([x])
    return [(box[0] + (run[0] + run[-1]) // 2, (box[1] + box[3]) // 2) for run in places if len(run) >= 3]


def status_line(ox, oy, width, height):
    """The status line's text at the window's foot."""
    return (ox + 20, oy + height - 20, ox + width // 2, oy + height - 2)


def main():
    walk = Walk.from_arguments(150)
    # A project the user made before, with its form.
    kept = lay_project(walk.home, "Kept", {"form1.jex": form_script([control("Button", "button1", (40, 40, 80, 27), "Hi")])})
    kept_folder = os.path.dirname(kept)
    kept_text = text_of(kept)
    try:
        ide, output, window = walk.start("window")
        if not window:
            return
        # Without a kept place the window opens at the IDE's size, fitted to this smaller screen.
        print("firstBox", box_of(window))
        ox, oy, right, bottom = window_box(window)
        width, height = right - ox, bottom - oy
        shown = walk.settled("shell", lambda image: inked(image, shift(TOOL_BAR, ox, oy), 200))

        # With no project open, each command says in the status line why it does nothing; each
        # says it anew after the one before.
        status = status_line(ox, oy, width, height)
        screen = shown
        for key, name in (("ctrl+s", "saveStatus"), ("ctrl+F5", "runFileStatus"), ("ctrl+s", "saveAgainStatus"),
                          ("F5", "runStatus")):
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "--window", window, key)
            screen = walk.settled(name, lambda image, before=screen: inked(image, status, 20) and
                                  changed_from(before, status)(image), timeout=5)
            print(name + "Ink", dark_pixels(screen, status))

        # A project name holding "/" is refused in the dialog: no folder is made.
        asked = new_project_asked(walk, lambda place: (ox + place[0], oy + place[1]), "my/app")
        if asked:
            print("slashRefused", box_shown(walk, "^Quillon$", "slashRefused"))
            xdotool("windowfocus", "--sync", asked)
            # The name of the project the documents folder holds: a box offers to open it;
            # Escape leaves the dialog on the name, the project's file as it was.
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "20", "Kept")
            xdotool("key", "Return")
            print("existingOffered", box_shown(walk, "^Quillon$", "existingOffered", key="Escape"))
            print("existingDialogStays", "yes" if window_named("Create an empty project") else "no")
            print("existingKept", "yes" if text_of(kept) == kept_text else "no")
            # Return in the box opens the project as it is.
            xdotool("windowfocus", "--sync", asked)
            xdotool("key", "Return")
            if named_window("^Quillon$"):
                close_box("^Quillon$", window)
            wait_until(lambda: not window_named("Create an empty project"), 5)
            opened = walk.settled("existingOpened", lambda image: listed(image, ox, oy) and
                                  not inked(image, status, 0), timeout=5)
            print("existingOpened", "yes" if listed(opened, ox, oy) else "no")
            # "No project is open" no longer holds: the status line lets it go.
            print("existingOpenedStatusInk", dark_pixels(opened, status))
            print("existingOpenedKept", "yes" if text_of(kept) == kept_text else "no")

            # Ctrl+F5 on a new JEX file asks for its file as a save does; cancelled, the status
            # line says that the file must be saved first; given a name, the file runs.
            click((ox + JEX_FOLDER[0], oy + JEX_FOLDER[1]), 3)
            menu = new_window(ide, [window])
            walk.settled(None, drawn(menu))
            xdotool("key", "Down", "Return")
            walk.settled(None, lambda image: document_shown(image, ox, oy))
            xdotool("type", "--delay", "20", 'print("newFileRan"); _quit();')
            before = walk.settled(None, lambda image: True)
            xdotool("key", "ctrl+F5")
            print("runNewFileAsked", "shown" if named_window("Save As") else "none")
            xdotool("key", "Escape")
            wait_until(lambda: not window_named("Save As"), 5)
            xdotool("windowfocus", "--sync", window)
            said = walk.settled("runNewFileCancelled", lambda image: changed_from(before, status)(image) and
                                inked(image, status, 20), timeout=5)
            print("runNewFileStatusInk", dark_pixels(said, status) if changed_from(before, status)(said) else 0)
            xdotool("key", "ctrl+F5")
            saved_as_proposed(walk)
            # The program prints its word (its log line has the debug print's tag) and ends.
            script = os.path.join(kept_folder, "jexfile1.jex")
            ran = output.wait_for("DbgL", "newFileRan", timeout=20)
            print("runNewFileRan", "yes" if ran and contains(script, "newFileRan") else "no")
            wait_until(lambda: not debuggee_of(ide.pid), 20)
            xdotool("windowfocus", "--sync", window)

            # The "Norvane" tab closes like the file's; with no tab left the IDE stays and answers.
            tabs = shift(TAB_ROW, ox, oy)
            with_tabs = walk.settled(None, lambda image: len(close_buttons(image, tabs)) == 2, timeout=5)
            buttons = close_buttons(with_tabs, tabs)
            print("tabCloseButtons", len(buttons))
            if len(buttons) == 2:
                click(buttons[0])
                one = walk.settled("startTabClosed", lambda image: len(close_buttons(image, tabs)) == 1, timeout=5)
                print("startTabClosed", "yes" if len(close_buttons(one, tabs)) == 1 else "no")
                click(close_buttons(one, tabs)[0] if close_buttons(one, tabs) else buttons[1])
                none = walk.settled("allTabsClosed", lambda image: not close_buttons(image, tabs), timeout=5)
                print("allTabsClosed", "yes" if not close_buttons(none, tabs) else "no")
                print("windowStays", "yes" if window in windows_of(ide.pid) else "no")
                xdotool("windowfocus", "--sync", window)
                xdotool("key", "--window", window, "ctrl+s")
                answered = walk.settled("tablessAnswer", lambda image: inked(image, status, 20), timeout=5)
                print("tablessStatusInk", dark_pixels(answered, status))
        documents = os.path.join(walk.home, "Documents")
        print("foldersMade", len([name for name in os.listdir(documents) if name != "Kept"]))

        # A project file that does not exist, handed to the running IDE: a box says so.
        missing = os.path.join(walk.home, "Documents", "Gone", "Gone.qdp")
        print("handedExit", walk.hand_over(missing))
        print("handedMissingBox", box_shown(walk, "^Quillon$", "handedMissing"))

        # Moved and resized as a person leaves it, the window comes back so after a new start.
        xdotool("windowfocus", "--sync", window)
        xdotool("windowmove", "--sync", window, *MOVED_TO)
        xdotool("windowsize", "--sync", window, *RESIZED_TO)
        left = wait_until(lambda: box_of(window) == "%d %d %d %d" % (
            MOVED_TO[0], MOVED_TO[1], MOVED_TO[0] + RESIZED_TO[0] - 1, MOVED_TO[1] + RESIZED_TO[1] - 1), 5)
        print("leftBox", box_of(window) if left else "not moved")
        walk.settled(None, lambda image: True)
        print("firstExit", closed(window, ide))
        ide, output, window = walk.start("againWindow")
        if not window:
            return
        print("againBox", box_of(window))
        print("secondExit", closed(window, ide))

        # Started cold on a project file that does not exist: a box says so.
        ide, output, window = walk.start("coldWindow", missing)
        print("coldMissingBox", box_shown(walk, "^Quillon$", "coldMissing") if window else "none")
        if window:
            print("thirdExit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
