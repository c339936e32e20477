#!/usr/bin/env python3
"""The debug pane's Pause and Stop beside a program that never leaves its loop, on the X display
of the environment (1280 x 800): a form whose start-up code prints "looping" and then counts in a
loop for ever, started with F5. While it runs the debug pane offers Pause; Pause breaks into the
loop at its statement (the call stack and the variables show, Resume is offered), Resume lets it
run on, and Pause breaks in again. There the Eval pane is asked a question that throws and one
that names nothing known: both answers are red, and F10 then steps the program on from where it
stood. The debug pane's Stop ends the paused program. Started again, the program is stopped
twice with the debug pane's Stop while it runs: it ends at once, and nothing says that it did not
answer. The IDE closed ends with 0.
One "key value" line per finding.
  ide_busy.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import subprocess

from ide_lib import busy_threads, debuggee_of, wait_until, windows_of
from ide_project import form_script, lay_project
from ide_screen import Walk, answered, click, closed, cornered, dark_pixels, inked, shift, xdotool

# The start-up code's loop statement is line 11 of the file, its block's closing brace line 12.
LOOP = form_script([], '\t\tprint("looping");\n\t\tvar j = 0;\n\t\twhile (true) {\n\t\t\tj = j + 1;\n\t\t}\n')
LOOP_LINE = 11
# Places in the shell's window: the Debug tab of the bottom right panes, the debug pane's Pause
# (Resume while paused) and its Stop on its tool bar, its call stack and variables; the status
# line.
DEBUG_TAB = (555, 763)
PAUSE = (542, 541)
PAUSE_BUTTON = (533, 532, 552, 551)
DEBUG_STOP = (685, 541)
CALL_STACK = (526, 586, 896, 704)
VARIABLES = (905, 586, 1276, 716)
STATUS_LINE = (5, 780, 960, 798)


def icon_pixels(image, box, colour):
    """How many pixels of the box are about the colour: the pane's Pause icon is blue while
    offered, its Resume icon green."""
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if max(abs(r - colour[0]), abs(g - colour[1]), abs(b - colour[2])) < 40)


def pause_offered(box):
    return lambda image: icon_pixels(image, box, (40, 110, 200)) > 20


def resume_offered(box):
    return lambda image: icon_pixels(image, box, (40, 160, 70)) > 20


def click_now(at):
    """A click at once: while the program keeps a processor busy the walk's processes never
    rest, which `xdotool` waits for."""
    subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1]), "click", "1"], timeout=20)


def run_program(walk, ide, output, window):
    """F5 in the IDE's window: the program once it prints "looping" and shows its window, the
    IDE's window raised over it; None when it did not."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--window", window, "F5")
    debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
    if not debuggee or not output.wait_for("DbgL", "] looping", timeout=40):
        return None
    wait_until(lambda: windows_of(debuggee), 20)
    xdotool("windowraise", window)
    return debuggee


def main():
    walk = Walk.from_arguments(220)
    project = lay_project(walk.home, "Loops", {"form1.jex": LOOP})
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        pause_button = shift(PAUSE_BUTTON, ox, oy)
        stack, variables = shift(CALL_STACK, ox, oy), shift(VARIABLES, ox, oy)
        status = shift(STATUS_LINE, ox, oy)
        click(at(DEBUG_TAB))
        idle = walk.settled(None, lambda image: True)

        debuggee = run_program(walk, ide, output, window)
        print("started", "yes" if debuggee else "no")
        if not debuggee:
            return
        running = walk.settled("busyRunning", pause_offered(pause_button), busy=True)
        print("pauseOffered", "yes" if pause_offered(pause_button)(running) else "no")
        print("runningThreads", busy_threads(debuggee))

        # Pause breaks into the loop, Resume lets it go on, Pause breaks in again.
        stops = 0
        for round in (1, 2):
            click_now(at(PAUSE))
            stopped = output.wait_count("Paused at %d," % LOOP_LINE, stops + 1, timeout=20)
            stops = output.count("Paused at %d," % LOOP_LINE)
            print("paused%d" % round, "yes" if stopped else "no")
            if not stopped:
                return
            shown = walk.settled("busyPaused%d" % round, lambda image: resume_offered(pause_button)(image) and
                                 inked(image, stack, 20) and inked(image, variables, 20))
            print("pausedStackInk%d" % round, dark_pixels(shown, stack))
            print("pausedVariablesInk%d" % round, dark_pixels(shown, variables))
            if round == 1:
                click(at(PAUSE))
                resumed = walk.settled(None, pause_offered(pause_button), busy=True)
                print("resumed", "yes" if pause_offered(pause_button)(resumed) else "no")
                print("resumedThreads", wait_until(lambda: busy_threads(debuggee), 10) or 0)

        # Questions that fail while paused: answered in red; the program steps on from its line.
        answered(walk, "failedQuestions", at, ox, oy, 'throw new Exception("Q", 1, 0, "asked")', "nosuch * 3")
        print("unknownSaid", "yes" if output.wait_for("Unknown name: nosuch", timeout=10) else "no")
        xdotool("key", "--window", window, "F10")
        print("stepped", "yes" if output.wait_for("Paused at %d," % (LOOP_LINE + 1), timeout=20) else "no")

        # The debug pane's Stop ends the paused program.
        click(at(DEBUG_TAB))
        walk.settled(None, lambda image: True)
        click(at(DEBUG_STOP))
        print("pausedStopped", "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no")

        # Started again, stopped twice while it runs: it ends at once, and its answer came in time.
        debuggee = run_program(walk, ide, output, window)
        if not debuggee:
            print("busyStopped", "not started")
            return
        walk.settled(None, pause_offered(pause_button), busy=True)
        click_now(at(DEBUG_STOP))
        click_now(at(DEBUG_STOP))
        print("busyStopped", "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no")
        ended = walk.settled("busyStoppedIdle", lambda image: True)
        print("endedStatusInk", dark_pixels(ended, status))
        print("idleStatusInk", dark_pixels(idle, status))
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
