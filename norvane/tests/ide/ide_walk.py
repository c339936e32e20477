#!/usr/bin/env python3
"""What a new user does with the IDE, on the X display of the environment (1280 x 800): starts
`norvane -ide`, which shows the designer shell with its views; makes a project with the tool
bar's New Project and a form in it with the project tree's menu; drags a Button from the class
view onto the form and sets its title in the property view; saves; closes the IDE and starts it
again on the project, where the form shows the button as it was. There it types start-up code
into the form's script, sets a breakpoint with F9 and starts the program with F5: the program
stops, the editor marks the line, the debug pane lists the variables and the program uses no
processor time while it waits; F10 steps, F5 runs it to its end and its output reaches the output
pane. Four more runs: ended with the tool bar's Stop and with the debug pane's (neither lets the
paused program go on), ended from outside, and one whose file's tab is closed while it runs,
which takes the file's breakpoints with it. A property the form lacks shows in the error view and
the status line, and the search view finds the button's title; a syntax error's row opens the file
at its line; the form renamed in its script is renamed in the project; a failed build mended back
leaves the status line and the error view; a new form then gets a name and file of its own, and
its save dialog refuses the renamed form's file; the IDE closed again ends with 0.
One "key value" line per finding.
  ide_walk.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os
import time

from ide_lib import box_of, debuggee_of, end_child, ticks, wait_until
from ide_screen import (CLASSES_TAB, CLASS_ROWS, CLEAR_ERRORS, DESIGN_TAB, ERRORS_TAB, EVAL_TAB, FORM_FILE, FORM_FOLDER,
                        FORM_ROW_NAME, FORM_TAB_TITLE, LEFT_VIEW, MARKER_COLUMN, OUTPUT_TAB, OUTPUT_TEXT, SCRIPT_TAB,
                        STOP_BUTTON, STOP_TOOL, TOOL_BAR, Walk, arrow_below_break, box_shown, changed_from, click,
                        closed, contains, dark_pixels, document_shown, drawn, error_rows, errors_shown, inked, listed,
                        mean_row, named_window, new_project_asked, new_window, open_first_form, origin, red_pixels,
                        same, saved_as_proposed, shift, text_of, type_title, window_box, window_named, xdotool,
                        yellow_pixels)

# The places of the shell's controls in its window (1280 x 800), as its layout puts them, and
# of the rows its views show for the walk's project: the class view's description column,
# beside the class names.
CLASS_DESCRIPTIONS = (204, 150, 284, 440)
# A property's name in the property view, on the title's row.
PROPERTY_NAME = (1070, 192)
SURFACE_SPOT = (700, 350)
# An empty part of the form's design surface, away from the button.
SURFACE_EMPTY = (560, 250, 720, 410)
# The bottom panes' tabs and the places they show.
SEARCH_TAB, DEBUG_TAB = (346, 763), (555, 763)
# The text area of the editor, right of its margins.
EDITOR_TEXT = (372, 112, 955, 440)
SEARCH_TEXT = (145, 542)
EDITOR_LINE_15 = (700, 371)
# The text of line 15 of a new form's script, its start-up code's comment, with the script
# shown from its top.
LINE_15_TEXT = (340, 362, 760, 380)
VARIABLES = (905, 584, 1278, 720)
ERROR_ROWS = (2, 580, 512, 740)
SEARCH_ROWS = (2, 580, 512, 740)
STATUS_LINE = (20, 780, 960, 798)
# What the walk types into the form's start-up code, below its comment: a function that the
# debugger stops in at its second line (line 18 of the file).
START_UP = ["function count() {", "var i = 1;", "i = i + 1;", 'print("i=" + str(i));', "}", "count();",
            "_quit();"]
BREAK_LINE = 18
# The script's line "_quit();", where a breakpoint is set while the program runs.
LAST_LINE = 22
# The debug pane's own Stop, on its tool bar; the document tabs, with the close button of the
# form's tab.
DEBUG_STOP = (685, 541)
DOCUMENT_TABS = (310, 42, 970, 68)
FORM_TAB_CLOSE = (621, 55)
# The error view's first row: its File cell and a spot in it; the script tool bar's place that
# shows the caret's line.
ERROR_FILE = (476, 582, 512, 600)
ERROR_ROW_SPOT = (250, 591)
# The search view's "Search Text" label: whether the bottom left pane shows the search view.
SEARCH_LABEL = (8, 534, 86, 550)
CARET_PLACE = (880, 80, 930, 100)
# The button's rectangle as the walk draws it, and the part of the surface that shows it.
BUTTON_FROM, BUTTON_TO = (400, 180), (480, 207)
BUTTON_AREA = (380, 160, 520, 240)


def after_save(walk, written):
    """Whether the file was written as `written` asks, in time; then the IDE is let finish what a
    save brings about (the script built again in a new design-time actor) before the next input
    goes to it."""
    done = wait_until(written, 10)
    walk.settled(None, lambda image: True)
    return done


def green_pixels(image, box):
    """A script's comments."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if g > 100 and r < 80 and b < 80)


def blue_pixels(image, box):
    """The design surface's selection handles."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if b > 200 and r < 60 and g < 60)


def search_shown(ox, oy):
    """The condition of a screen whose bottom left pane shows the search view."""
    label = shift(SEARCH_LABEL, ox, oy)
    return lambda image: dark_pixels(image, label) > 120 and not errors_shown(ox, oy)(image)



def orange_pixels(image, box):
    """The debugger's line shading."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if r > 240 and 160 < g < 210 and 50 < b < 110)


def tab_background(image, place, ox, oy):
    """The grey of a tab's background around the place: its pixels' median."""
    crop = image.crop((ox + place[0] - 20, oy + place[1] - 7, ox + place[0] + 20, oy + place[1] + 7)).convert("L")
    return sorted(crop.getdata())[crop.width * crop.height // 2]


def arrow_shown(image, box):
    """Whether the editor's marker column shows the debugger's current-line arrow (black)."""
    return mean_row(image, box, lambda rgb: max(rgb) < 80) is not None


def arrow_left(walk, name, marks):
    """Whether the debugger's arrow is "shown" or "gone" once a debug session ended, kept as
    OUT_DIR/name.png."""
    screen = walk.settled(name, lambda image: not arrow_shown(image, marks))
    return "shown" if arrow_shown(screen, marks) else "gone"


def program_ended(walk, ide, running, box):
    """Whether the debuggee ended and the IDE took note of it: its tool bar no longer looks as it
    did while the program ran (`running`), so that the next F5 starts a new run."""
    if not wait_until(lambda: not debuggee_of(ide.pid), 20):
        return False
    return not same(walk.settled(None, changed_from(running, box)), running, box)


def run_to_break(walk, window, output, stops, line=BREAK_LINE):
    """F5 in the IDE's window (a run, or the paused program resumed) until the program stopped
    at the line for the stops'th time; the IDE's window then in front of the program's."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--window", window, "F5")
    stopped = output.wait_count("Paused at %d," % line, stops, timeout=20)
    xdotool("windowraise", window)
    return stopped


def program_prints(output):
    """How many times the program printed its count: its own log lines, which carry its actor's
    tag in brackets (the IDE's output pane repeats each without)."""
    return sum(1 for line in list(output.lines) if "DbgL" in line and "i=2" in line and "[" in line)


def main():
    walk = Walk.from_arguments(300)
    try:
        ide, output, window = walk.start("window")
        if not window:
            return
        ox, oy = origin(window)
        at = lambda place: (ox + place[0], oy + place[1])  # noqa: E731
        # The shell: its tool bar's icons drawn, its views docked around the document tabs.
        tools = shift(TOOL_BAR, ox, oy)
        shown = walk.settled("shell", lambda image: inked(image, tools, 200))
        print("toolbarInk", dark_pixels(shown, tools))
        print("notFound", "yes" if any("[404]" in line for line in output.lines) else "no")

        # A new project from the tool bar: the dialog asks for its name only.
        new_project_asked(walk, at, "Walk")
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
        type_title(walk, ox, oy, placed, '"Hello"')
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
        print("saveDialog", saved_as_proposed(walk))
        form = os.path.join(folder, "form1.jex")
        saved = wait_until(lambda: contains(form, 'title = "Hello";') and contains(form, "Button button1"), 10)
        print("saved", "yes" if saved else "no")
        # Unselected, without the save dialog.
        walk.settled("designed", lambda image: not window_named("Save As") and blue_pixels(image, button) == 0)
        print("designedOrigin", ox, oy)

        # Closed as a person closes the window, the IDE ends well.
        print("firstExit", closed(window, ide))

        # Started again on the project, the IDE lists it; the form shows the button as it was.
        ide, output, window = walk.start("reopenWindow", project)
        if not window:
            return
        # The window comes back where it was left, wholly on the screen; moved to the screen's
        # corner, it shows whole.
        print("reopenBox", box_of(window))
        xdotool("windowmove", "--sync", window, 0, 0)
        ox, oy = origin(window)
        reopened = walk.settled("reopened", lambda image: listed(image, ox, oy))
        # The panes below start on the output and on the debugger, the tabs shown in front lighter.
        print("outputTabInFront", "yes" if tab_background(reopened, OUTPUT_TAB, ox, oy) > tab_background(
            reopened, ERRORS_TAB, ox, oy) else "no")
        print("debugTabInFront", "yes" if tab_background(reopened, DEBUG_TAB, ox, oy) > tab_background(
            reopened, EVAL_TAB, ox, oy) else "no")
        # With the grid the project keeps for the form, which reaches the surface after it shows.
        open_first_form(walk, ox, oy, "reopenedForm",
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
        xdotool("key", *["Down"] * (BREAK_LINE - 1))
        xdotool("key", "F9")
        marks = shift(MARKER_COLUMN, ox, oy)
        walk.settled(None, lambda image: red_pixels(image, marks) > 0)
        xdotool("key", "ctrl+s")
        after_save(walk, lambda: contains(form, START_UP[-1]))
        xdotool("key", "F5")
        stopped = output.wait_for("Paused at %d," % BREAK_LINE, timeout=20)
        print("stopped", "yes" if stopped else "no")
        if not stopped:
            return
        debuggee = wait_until(lambda: debuggee_of(ide.pid), 5)
        paused_at, paused_ticks = time.monotonic(), ticks(debuggee) if debuggee else None
        # The program's window lies over the IDE's: the IDE comes forward, its debug pane shown.
        xdotool("windowraise", window)
        click(at(DEBUG_TAB))
        paused = walk.settled("paused", lambda image: arrow_below_break(image, marks) is not None and
                              inked(image, shift(VARIABLES, ox, oy), 20))
        print("pausedArrowBelowBreak", arrow_below_break(paused, marks))
        print("variablesInk", dark_pixels(paused, shift(VARIABLES, ox, oy)))
        # While the IDE showed it paused (and asked for its variables), the program slept.
        if paused_ticks is not None and ticks(debuggee) is not None:
            print("pausedTicksPerSecond", (ticks(debuggee) - paused_ticks) / (time.monotonic() - paused_at))
        tools = shift(STOP_BUTTON, ox, oy)

        def ended():
            return program_ended(walk, ide, paused, tools)
        # F10 steps over one line; F5 runs to the end, whose output reaches the output pane.
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "F10")
        stepped = output.wait_for("Paused at %d," % (BREAK_LINE + 1), timeout=20)
        print("stepped", "yes" if stepped else "no")
        stepped_screen = walk.settled("stepped", lambda image: arrow_below_break(image, marks) != arrow_below_break(
            paused, marks))
        print("steppedArrowBelowBreak", arrow_below_break(stepped_screen, marks))
        # The debugger's line (19) is shaded across the text; the caret's (18) only tinted.
        text = shift(EDITOR_TEXT, ox, oy)
        print("caretLineYellowPixels", yellow_pixels(stepped_screen, text))
        print("debugLinePixels", orange_pixels(stepped_screen, text))
        xdotool("key", "--window", window, "F5")
        # The program's own log line has its actor's tag in brackets; the IDE's output pane line has none.
        printed = wait_until(lambda: any("DbgL" in line and "i=2" in line and "[" not in line
                                         for line in list(output.lines)), 20)
        over = ended()
        print("printed", "yes" if printed else "no")
        print("debuggeeEnded", "yes" if over else "no")
        click(at(OUTPUT_TAB))
        shown = walk.settled("output", lambda image: inked(image, shift(OUTPUT_TEXT, ox, oy), 0, 180))
        print("outputInk", dark_pixels(shown, shift(OUTPUT_TEXT, ox, oy), 180))
        # What the program prints is not shown as an error.
        print("outputRedPixels", red_pixels(shown, shift(OUTPUT_TEXT, ox, oy)))
        # The program's own end takes the debugger's arrow away.
        print("endedArrow", arrow_left(walk, "ended", marks))

        # Run again to the breakpoint; a breakpoint set while the program runs, on its last line;
        # the tool bar's Stop ends the program where it stands (nothing after the paused line
        # runs) and takes the arrow away.
        prints = program_prints(output)
        print("pausedAgain", "yes" if run_to_break(walk, window, output, 2) else "no")
        marked = walk.settled(None, lambda image: arrow_shown(image, marks))
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * (LAST_LINE - 1))
        xdotool("key", "F9")
        walk.settled(None, changed_from(marked, marks))
        click(at(STOP_TOOL))
        print("stoppedEnded", "yes" if ended() else "no")
        print("stoppedArrow", arrow_left(walk, "stopped", marks))

        # Once more to the breakpoint, ended with the debug pane's own Stop: nothing after the
        # paused line runs either.
        run_to_break(walk, window, output, 3)
        walk.settled(None, lambda image: arrow_shown(image, marks))
        click(at(DEBUG_STOP))
        print("paneStoppedEnded", "yes" if ended() else "no")

        # A third run stops at both breakpoints; the program ended from outside (the connection
        # lost) takes the arrow away.
        run_to_break(walk, window, output, 4)
        print("runningBreakStops", "yes" if run_to_break(walk, window, output, 1, LAST_LINE) else "no")
        # Reaching the last line, this run printed once; the two stopped ones never did.
        print("stoppedRunsPrinted", program_prints(output) - prints - 1)
        walk.settled(None, lambda image: arrow_shown(image, marks))
        killed = debuggee_of(ide.pid)
        if killed:
            end_child(killed)
        print("killedEnded", "yes" if ended() else "no")
        print("lostArrow", arrow_left(walk, "lost", marks))

        # A fourth run stops at the first breakpoint; the form's tab closed meanwhile takes the
        # file's breakpoints with it, also the one set while the program ran: resumed, the program
        # runs to its end.
        run_to_break(walk, window, output, 5)
        before_close = walk.settled(None, lambda image: arrow_shown(image, marks))
        prints_before = output.count("i=2")
        last_stops = output.count("Paused at %d," % LAST_LINE)
        click(at(FORM_TAB_CLOSE))
        walk.settled("tabClosed", changed_from(before_close, shift(DOCUMENT_TABS, ox, oy)))
        # F5 resumes the program, with no document open.
        click(at(FORM_FILE))
        xdotool("key", "F5")
        ran = output.wait_count("i=2", prints_before + 1, timeout=20)
        print("closedRun", "ended" if ran and ended() else "stopped")
        print("closedRunStops", output.count("Paused at %d," % LAST_LINE) - last_stops)
        # F5 with no document open runs the project of the tree's current item, to its end.
        prints_before = output.count("i=2")
        xdotool("key", "F5")
        print("treeItemRun", "yes" if output.wait_count("i=2", prints_before + 1, timeout=20) else "no")
        ended()
        # Opened again from the project tree, on its script.
        xdotool("mousemove", *at(FORM_FILE), "click", "--repeat", 2, "--delay", 80, 1)
        walk.settled(None, lambda image: document_shown(image, ox, oy))
        click(at(SCRIPT_TAB))
        walk.settled(None, lambda image: green_pixels(image, shift(LINE_15_TEXT, ox, oy)) > 20)

        # A property the form does not have, on the empty line after the button's block: the error
        # view lists the error, the status line says it.
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * 12)
        xdotool("key", "End")
        xdotool("type", "--delay", "10", "bogus = 1;")
        click(at(DESIGN_TAB))
        # The script stays: the status line says why.
        walk.settled(None, lambda image: inked(image, shift(STATUS_LINE, ox, oy), 20))
        click(at(ERRORS_TAB))
        shown = walk.settled("errors", lambda image: errors_shown(ox, oy)(image) and
                             red_pixels(image, shift(ERROR_ROWS, ox, oy)) > 0)
        print("errorRedPixels", red_pixels(shown, shift(ERROR_ROWS, ox, oy)))
        print("statusInk", dark_pixels(shown, shift(STATUS_LINE, ox, oy)))
        # The search view finds the button's title in the project's files.
        click(at(SEARCH_TAB))
        walk.settled(None, search_shown(ox, oy))
        click(at(SEARCH_TEXT))
        xdotool("type", "--delay", "10", "Hello")
        xdotool("key", "Return")
        shown = walk.settled("search", lambda image: yellow_pixels(image, shift(SEARCH_ROWS, ox, oy)) > 0)
        print("searchYellowPixels", yellow_pixels(shown, shift(SEARCH_ROWS, ox, oy)))
        xdotool("key", "ctrl+s")
        after_save(walk, lambda: contains(form, "bogus = 1;"))

        # A syntax error: its row in the error view (cleared before) names the file, and a
        # double-click on it brings the editor's caret to its line.
        click(at(ERRORS_TAB))
        walk.settled(None, errors_shown(ox, oy))
        click(at(CLEAR_ERRORS))
        walk.settled(None, lambda image: error_rows(image, ox, oy) == 0)
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * 12)
        xdotool("key", "End", "Return")
        xdotool("type", "--delay", "10", "var = ;")
        click(at(DESIGN_TAB))
        listed_error = walk.settled("syntaxError", lambda image: error_rows(image, ox, oy) > 0)
        print("syntaxRowFileInk", dark_pixels(listed_error, shift(ERROR_FILE, ox, oy)))
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        caret_place = shift(CARET_PLACE, ox, oy)
        at_top = walk.settled(None, changed_from(listed_error, caret_place))
        xdotool("mousemove", *at(ERROR_ROW_SPOT), "click", "--repeat", 2, "--delay", 80, 1)
        gone_to = walk.settled("syntaxOpened", changed_from(at_top, caret_place))
        print("syntaxRowOpens", "no" if same(gone_to, at_top, caret_place) else "yes")
        # The error's line taken out again.
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * 13)
        xdotool("key", "End", "shift+Home", "shift+Home", "BackSpace", "BackSpace")

        # The form renamed in its script and saved: the project tree, the tab and the project
        # file name it so; the next save finds its objects.
        named = walk.settled(None, lambda image: True)
        xdotool("key", "ctrl+Home", "Home", "shift+End")
        xdotool("type", "--delay", "10", "Form mainForm {")
        xdotool("key", "ctrl+s")
        print("renamedInProject", "yes" if wait_until(lambda: contains(project, 'name="mainForm"'), 10) else "no")
        renamed = walk.settled("renamed", changed_from(named, shift(FORM_ROW_NAME, ox, oy)))
        print("renamedInTree", "no" if same(renamed, named, shift(FORM_ROW_NAME, ox, oy)) else "yes")
        print("renamedInTab", "no" if same(renamed, named, shift(FORM_TAB_TITLE, ox, oy)) else "yes")
        # Where the caret is now (the build took it to the form's error) does not matter.
        before_space = text_of(form)
        xdotool("key", "End", "space", "ctrl+s")
        after_save(walk, lambda: text_of(form) != before_space)

        # The property the form lacks taken out and saved: the script builds. A new error, shown
        # in the status line and the error view, then typed away again, back to the text built
        # before: once saved, the status line and the file's rows let it go.
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * 12)
        xdotool("key", "End", "shift+Home", "shift+Home", "BackSpace", "ctrl+s")
        after_save(walk, lambda: not contains(form, "bogus"))
        click(at(CLEAR_ERRORS))
        walk.settled(None, lambda image: error_rows(image, ox, oy) == 0)
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * 12)
        xdotool("key", "End")
        xdotool("type", "--delay", "10", "bogus = 2;")
        click(at(DESIGN_TAB))
        failed = walk.settled("failedAgain", lambda image: inked(image, shift(STATUS_LINE, ox, oy), 20) and
                              error_rows(image, ox, oy) > 0)
        print("failedStatusInk", dark_pixels(failed, shift(STATUS_LINE, ox, oy)))
        print("failedErrorRows", error_rows(failed, ox, oy))
        # The script stays, as the build failed.
        click(at(EDITOR_LINE_15))
        xdotool("key", "ctrl+Home")
        xdotool("key", *["Down"] * 12)
        xdotool("key", "End", "shift+Home", "shift+Home", "BackSpace", "ctrl+s")
        mended = walk.settled("mended", lambda image: not inked(image, shift(STATUS_LINE, ox, oy), 20) and
                              error_rows(image, ox, oy) == 0)
        print("mendedStatusInk", dark_pixels(mended, shift(STATUS_LINE, ox, oy)))
        print("mendedErrorRows", error_rows(mended, ox, oy))

        # A new form after the rename is offered neither form1 nor form1.jex, which holds mainForm.
        # Given form1.jex all the same, the save dialog says whose file it is and stays, before Qt
        # asks whether to replace the file; the proposed name then saves the form.
        click(at(FORM_FOLDER), 3)
        walk.settled(None, drawn(new_window(ide, [window])))
        xdotool("key", "Down", "Return")
        walk.settled(None, lambda image: document_shown(image, ox, oy))
        xdotool("key", "ctrl+s")
        save_as = named_window("Save As")
        if save_as:
            walk.settled(None, drawn(save_as))
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "10", "form1.jex")
            xdotool("key", "Return")
            print("heldFileBox", box_shown(walk, "^Quillon$", "heldFile"))
            # Without a window manager the keyboard goes back to the dialog when it is given it.
            xdotool("windowfocus", "--sync", save_as)
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "10", "form2.jex")
            xdotool("key", "Return")
        second_form = os.path.join(folder, "form2.jex")
        print("newFormFile", "form2.jex" if wait_until(lambda: contains(second_form, "Form form2"), 10) else "other")
        print("renamedFormKept", "yes" if contains(form, "Form mainForm") else "no")
        walk.settled(None, lambda image: not window_named("Save As"))
        entries = text_of(project) or ""
        print("projectPaths", "%d form1.jex %d form2.jex" % (entries.count('path="form1.jex"'),
                                                            entries.count('path="form2.jex"')))
        print("objectNotFoundWarnings", len(walk.warnings("findObjectByPathName")))
        # Ordinary work warns of nothing.
        print("freedHandleWarnings", len(walk.warnings("ReferenceManager")))
        print("selectedObjectWarnings", len(walk.warnings("getSelectedObjects")))
        print("checkReferencesWarnings", len(walk.warnings("check references")))
        print("secondExit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
