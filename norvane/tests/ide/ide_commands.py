#!/usr/bin/env python3
"""The IDE's own commands on a project that lies ready in the user's documents, on the X display
of the environment (1280 x 800): `norvane -ide` on its designer project file opens it; the form's
surface shows the grid the project keeps for it, and the grid hidden with the tool bar is kept in
the project; F8 maximises the editor (the panes below go) and F8 again brings the layout back as
it was; F1 on a word of the script shows its help in a box titled with the word, on a member the
help of that member in the class that declares it (a handler's name its event's, a namespaced
name its own class's), nothing between words, and on a property or class row that property or
class; the Tools
menu's Font opens the shell's editing dialog on the selected text; a save that cannot write the
file says so in a box titled "Quillon", and F5 and Ctrl+F5 then start no program but say so
in such a box, the log naming the file and why; a resource file's object view shows its XML elements, a
row each; a second `norvane -ide` on another project (examples/ide-project) hands it to the
running IDE and ends, and the project view lists that project first; F5 then runs the project of
the active document; the IDE closed ends with 0.
One "key value" line per finding.
  ide_commands.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os
import shutil

from ide_lib import arguments_of, debuggee_of, wait_until, windows_of
from ide_project import control, form_folder, form_script, lay_project, write
from ide_screen import (CLASS_ROWS, CLASSES_TAB, DESIGN_TAB, DOCUMENT, EDITOR_SPOT, LEFT_VIEW, PROPERTY_VIEW,
                        SCRIPT_TAB, STOP_BUTTON, STOP_TOOL, Walk, box_shown, changed_from, click, close_box, closed,
                        contains, cornered, dark_pixels, drawn, inked, named_window, new_window, open_first_form,
                        origin, painted, same, same_shape, shift, text_lines, window_box, xdotool)

# More places in the shell's window: the design surface's grid button; the project tree, with
# the Form category open, scrolled to its end, where the Resource category is the third row from
# the end.
GRID_BUTTON = (762, 89)
PROJECT_TREE = (150, 250)
RESOURCE_EXPANDER = (30, 278)
RESOURCE_FILE = (106, 301)
# The document tabs after the form's.
LATER_TABS = (650, 45, 940, 66)
OBJECTS_TAB = (1108, 468)
# The script tool bar's Tools button and its menu's Font entry, while the line and column it
# shows are short; in the editing dialog, its text and its Cancel button.
TOOLS_BUTTON = (837, 89)
FONT_ENTRY = (862, 168)
DIALOG_TEXT = (10, 10, 100, 35)
DIALOG_CANCEL = (389, 193)
# An empty part of the form's design surface, 160 pixels square.
SURFACE_EMPTY = (440, 200, 600, 360)
# The panes below the documents, the object view's rows and the project view's rows.
BOTTOM_PANES = (2, 500, 1278, 775)
OBJECT_TOOLS = (985, 75, 1050, 100)
OBJECT_ROWS = (1000, 91, 1278, 275)
ROW_HEIGHT = 23
# The project tree's rows, and its first row scrolled to its top: a project's icon and its name.
PROJECT_ROWS = (2, 150, 285, 340)
FIRST_ICON = (24, 152, 42, 175)
FIRST_NAME = (44, 152, 140, 175)
# A property's name in the property view (the form's first row), and the Project tab.
FIRST_PROPERTY = (1050, 169)
PROJECT_TAB = (35, 468)
# The tree's examples, beside the tests' folder.
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples")

FORM = form_script([control("Button", "button1", (40, 40, 80, 27), "Hello", "\t\tfunction OnTouch(e) {\n\t\t}\n")],
                   "\t\t# JEX::Compatible::V51::Extension4::FlexListBoxCell\n")
# The project's user file: the form's grid shown, 16 pixels apart.
USER_FILE = """<?xml version="1.0" encoding="UTF-8"?>
<quillon fileversion="06.00.00">
<project startup="0">
<startupjex use="0" path=""/>
<server url=""/>
<references>
</references>
<files>
<form path="form1.jex">
<grid show="1" snap="1" size="16,16" snapObject="0" />
<design lock="0" />
<breakpoints>
</breakpoints>
<bookmarks>
</bookmarks>
</form>
</files>
</project>
</quillon>
"""
RESOURCE = """<?xml version="1.0" encoding="UTF-8"?>
<resource>
<strings>
<text id="greeting">Hello</text>
<text id="farewell">Goodbye</text>
</strings>
</resource>
"""


def asked_help(walk, window, name, title, keys):
    """The caret put on a word of the script with the keys (from the script's start), F1: the
    lines of text of the help box titled so, or None when none showed; its screen is kept as
    OUT_DIR/name.png and the box closed again."""
    xdotool("key", "ctrl+Home", *keys)
    xdotool("key", "F1")
    box = named_window(title)
    if not box:
        return None
    shown = walk.settled(name, drawn(box))
    lines = text_lines(shown, window_box(box))
    close_box(title, window)
    return lines


def row_indents(image, box):
    """Where the text of each of the box's rows (a tree's rows from its top) begins, from the
    box's left edge, for the rows that show text."""
    indents = []
    for top in range(box[1], box[3] - ROW_HEIGHT + 1, ROW_HEIGHT):
        row = image.crop((box[0], top, box[2], top + ROW_HEIGHT)).convert("L")
        inked = [x for x in range(row.width) if any(row.getpixel((x, y)) < 100 for y in range(row.height))]
        if len(inked) > 3:
            indents.append(inked[0])
    return indents


def tree_top(walk, at, name, top, icon):
    """The screen with the project tree scrolled to its top: its first row shows a project's icon
    in the icon's box as the screen `top` does (its row current or not)."""
    xdotool("mousemove", *at(PROJECT_TREE))
    xdotool("click", "--repeat", 20, "--delay", 1, 4)
    return walk.settled(name, lambda image: same_shape(image, top, icon))


def project_run_by(pid):
    """The name of the project folder whose file the process was started on; "other" when none."""
    arguments = arguments_of(pid)
    for name in ("Shop", "Greeter"):
        if any(os.sep + name + os.sep in argument for argument in arguments):
            return name
    return "other"


def main():
    walk = Walk.from_arguments(200)
    project = lay_project(walk.home, "Shop", {"form1.jex": FORM, "strings.xml": RESOURCE},
                          form_folder("form1") + '<resourcefolder>\n<resource path="strings.xml"/>\n</resourcefolder>\n')
    form = os.path.join(os.path.dirname(project), "form1.jex")
    write(project + ".user", USER_FILE)
    # The second project is the IDE example of the tree, as a user copies it.
    other = os.path.join(walk.home, "Documents", "Greeter")
    shutil.copytree(os.path.join(EXAMPLES, "ide-project"), other)
    other_project = os.path.join(other, "Greeter.qdp")
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, opened = cornered(walk, window, "opened")
        # The form's surface shows the grid the project keeps for it; the tool bar's grid button
        # hides it, and the project keeps that.
        surface = shift(SURFACE_EMPTY, ox, oy)
        form_screen = open_first_form(walk, ox, oy, "form", lambda image: inked(image, surface, 0))
        dots = dark_pixels(form_screen, surface)
        print("gridDots", dots)
        click(at(GRID_BUTTON))
        shown = walk.settled("gridHidden", lambda image: dark_pixels(image, surface) != dots and painted(image, surface))
        print("hiddenGridDots", dark_pixels(shown, surface))
        stored = wait_until(lambda: contains(project + ".user", '<grid show="0" snap="1" size="16,16"'), 5)
        print("keptGrid", "hidden" if stored else "other")

        # F8: the editor takes the window; F8 again: the views come back where they were.
        panes = shift(BOTTOM_PANES, ox, oy)
        xdotool("key", "--window", window, "F8")
        maximized = walk.settled("maximized", lambda image: not same(shown, image, panes))
        print("maximizedPanesChanged", "no" if same(shown, maximized, panes) else "yes")
        xdotool("key", "--window", window, "F8")
        restored = walk.settled("restored", lambda image: not same(maximized, image, panes))
        print("restoredPanesSame", "yes" if same(shown, restored, panes) else "no")

        # F1 on the word "Button" of the script: its help in a box titled with the word.
        click(at(SCRIPT_TAB))
        walk.settled(None, changed_from(restored, shift(DOCUMENT, ox, oy)))
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", "Down", "Down", "Down", "Down", "Down", "Home", "Right", "Right")
        xdotool("key", "F1")
        help_box = named_window("^Button$")
        print("helpBox", "shown" if help_box else "none")
        help_screen = walk.settled("help", drawn(help_box))
        box = window_box(help_box)
        # The class's text and declaration, then the members of that name: several lines.
        print("helpLines", text_lines(help_screen, box) if box else 0)
        if help_box:
            close_box("^Button$", window)
        walk.settled("helpClosed", lambda image: box is None or not same(image, help_screen, box))

        # F1 answers for the member at the caret: title in the button's block is the title of
        # the button's class (declared by DisplayObject), in a box named so: its name, declaration
        # and text, not the title of every class that has one.
        title_lines = asked_help(walk, window, "titleHelp", "^DisplayObject\\.title$", ["Down"] * 10 + ["Home", "Right", "Right"])
        print("titleHelpLines", title_lines if title_lines is not None else "none")
        # A handler's name is its event's.
        handler = asked_help(walk, window, "handlerHelp", "^Button\\.Touch$", ["Down"] * 11 + ["End"] + ["Left"] * 7)
        print("handlerHelp", "shown" if handler is not None else "none")
        # Between words there is nothing to say: the next F1, on a word, shows the word's help,
        # and no box came before it.
        xdotool("key", "ctrl+Home", *(["Down"] * 14), "End")
        xdotool("key", "F1")
        after_blank = asked_help(walk, window, "afterBlankHelp", "^Button$", ["Down"] * 5 + ["Home", "Right", "Right"])
        print("afterBlankHelp", "shown" if after_blank is not None else "none")
        # A namespaced name shows its own class, wherever the caret stands in it.
        namespaced = asked_help(walk, window, "namespacedHelp", "^FlexListBoxCell$", ["Down"] * 16 + ["Home"] + ["Right"] * 4)
        print("namespacedHelp", "shown" if namespaced is not None else "none")
        # On a property's row F1 shows that property; on a Classes row that class.
        scripted = walk.settled(None, lambda image: True)
        click(at(DESIGN_TAB))
        designed = walk.settled("designAgain", changed_from(scripted, shift(DOCUMENT, ox, oy)))
        # The rows scrolled to their top, where the form's first property is.
        xdotool("mousemove", *at(FIRST_PROPERTY))
        xdotool("click", "--repeat", 30, "--delay", 1, 4)
        rows = shift(PROPERTY_VIEW, ox, oy)
        walk.settled(None, lambda image: inked(image, rows, 20))
        click(at(FIRST_PROPERTY))
        walk.settled("propertyRow", lambda image: True)
        xdotool("key", "F1")
        print("propertyRowHelp", box_shown(walk, "\\.acceptDrop$", "propertyRowHelp", window))
        left = shift(LEFT_VIEW, ox, oy)
        click(at(CLASSES_TAB))
        classes = walk.settled(None, changed_from(designed, left))
        click(at(CLASS_ROWS))
        xdotool("key", "Home")
        xdotool("type", "--delay", "20", "Button")
        walk.settled(None, changed_from(classes, left))
        xdotool("key", "F1")
        print("classRowHelp", box_shown(walk, "^Button$", "classRowHelp", window))
        click(at(PROJECT_TAB))
        click(at(SCRIPT_TAB))
        walk.settled(None, changed_from(designed, shift(DOCUMENT, ox, oy)))
        click(at(EDITOR_SPOT))
        xdotool("key", "ctrl+Home", "Down", "Down", "Down", "Down", "Down", "Home", "Right", "Right")

        # The script tool bar's Tools menu, Font: the shell's editing dialog shows the selected
        # text ("Bu", the word's first letters); Cancel closes it.
        xdotool("key", "shift+Home")
        click(at(TOOLS_BUTTON))
        menu = new_window(ide, [window])
        walk.settled(None, drawn(menu))
        click(at(FONT_ENTRY))
        # The menu's window may still show a moment after the click.
        dialog = new_window(ide, [window, menu])
        print("editDialog", "shown" if dialog else "none")
        if dialog:
            dx, dy = origin(dialog)
            text = shift(DIALOG_TEXT, dx, dy)
            edited = walk.settled("editDialog", lambda image: inked(image, text, 0))
            print("editDialogTextInk", dark_pixels(edited, text))
            click((dx + DIALOG_CANCEL[0], dy + DIALOG_CANCEL[1]))
            wait_until(lambda: not [w for w in windows_of(ide.pid) if w != window], 5)
            xdotool("windowfocus", "--sync", window)
        xdotool("key", "End")

        # The form's file replaced by a folder with the file's time, so that the IDE's window,
        # active again, finds no change made outside it: Ctrl+S cannot write it and says so. F5
        # and Ctrl+F5 then start no program, which would run the file as it is on disk: a box
        # says so, and the log which file could not be saved and why. The file comes back as it
        # was, with its time.
        kept = os.stat(form)
        os.remove(form)
        os.mkdir(form)
        os.utime(form, ns=(kept.st_atime_ns, kept.st_mtime_ns))
        xdotool("key", "End", "space")
        xdotool("key", "ctrl+s")
        failed = named_window("^Quillon$")
        print("saveFailedBox", "shown" if failed else "none")
        walk.settled("saveFailed", drawn(failed))
        if failed:
            close_box("^Quillon$", window)
        unsaved = "Could not save %s: " % form
        for key, name in (("F5", "run"), ("ctrl+F5", "fileRun")):
            said = output.count(unsaved)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", key)
            refused = named_window("^Quillon$")
            print(name + "SaveFailedBox", "shown" if refused else "none")
            if refused:
                walk.settled(name + "SaveFailed", drawn(refused))
                close_box("^Quillon$", window)
            print(name + "SaveFailedSaid", "yes" if output.wait_count(unsaved, said + 1, 10) else "no")
            started = debuggee_of(ide.pid)
            print(name + "Started", "yes" if started else "no")
            if started:
                click(at(STOP_TOOL))
                wait_until(lambda: not debuggee_of(ide.pid), 20)
        os.rmdir(form)
        write(form, FORM)
        os.utime(form, ns=(kept.st_atime_ns, kept.st_mtime_ns))
        xdotool("key", "ctrl+z")

        # The resource file: the object view lists its XML elements, a row each.
        xdotool("mousemove", *at(PROJECT_TREE))
        xdotool("click", "--repeat", 10, "--delay", 1, 5)
        tree = shift(PROJECT_ROWS, ox, oy)
        closed_category = walk.settled(None, changed_from(form_screen, tree))
        click(at(RESOURCE_EXPANDER))
        walk.settled(None, lambda image: not same(closed_category, image, tree))
        xdotool("mousemove", *at(RESOURCE_FILE), "click", "--repeat", 2, "--delay", 80, 1)
        walk.settled("resourceOpened", lambda image: inked(image, shift(LATER_TABS, ox, oy), 20))
        click(at(OBJECTS_TAB))
        rows = shift(OBJECT_ROWS, ox, oy)
        resource = walk.settled("resource", lambda image: len(row_indents(image, rows)) == 4)
        # An XML tree shows no tool bar of its own; its rows are indented by depth.
        print("objectToolsInk", dark_pixels(resource, shift(OBJECT_TOOLS, ox, oy)))
        print("objectRowIndents", " ".join(str(x) for x in row_indents(resource, rows)))

        # A second start on another project hands it to this IDE and ends; the tree then begins
        # with that project (the projects are sorted by name).
        first_icon = shift(FIRST_ICON, ox, oy)
        projects_before = tree_top(walk, at, "beforeHandOver", opened, first_icon)
        print("secondStartExit", walk.hand_over(other_project))
        walk.settled("handedOver", lambda image: not same(projects_before, image, tree))
        handed = tree_top(walk, at, "handedOverTop", opened, first_icon)
        print("firstRowIconSame", "yes" if same_shape(handed, projects_before, shift(FIRST_ICON, ox, oy)) else "no")
        print("firstRowNameSame", "yes" if same(handed, projects_before, shift(FIRST_NAME, ox, oy)) else "no")

        # With the two projects open, F5 runs the project of the active document (the resource
        # file of Shop), not the first one of the tree.
        stop = shift(STOP_BUTTON, ox, oy)
        before_run = walk.settled(None, lambda image: True)
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "F5")
        debuggee = wait_until(lambda: debuggee_of(ide.pid), 20)
        print("ranProject", project_run_by(debuggee) if debuggee else "none")
        # Stop once the IDE holds the session (its button is enabled then) and the program's
        # window, which opens over the IDE's, is put behind it.
        if debuggee:
            wait_until(lambda: windows_of(debuggee), 20)
        xdotool("windowraise", window)
        walk.settled(None, changed_from(before_run, stop))
        click(at(STOP_TOOL))
        print("stopped", "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no")
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
