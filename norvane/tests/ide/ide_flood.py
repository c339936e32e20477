#!/usr/bin/env python3
"""A program that prints far faster than the IDE takes its lines, run from the IDE on the X
display of the environment (1280 x 800): a form whose start-up code prints 200,000 lines and
then "done printing", started with F5 while the IDE cannot take a line (the walk holds the IDE
still, as a busy machine would, from the program's first line to its last). Let go, the IDE
answers a click at once while it works through what came, keeps the session, and its Output
pane ends with the count of the lines left out and the lines after it, "done printing" last;
the Eval pane answers. Then the session's connection is cut while the program runs: the status
line says the session was lost, both sides log it, the program is stopped and Stop is no longer
offered. The IDE closed ends with 0.
One "key value" line per finding.
  ide_flood.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import os
import re
import signal
import subprocess
import time

from ide_lib import arguments_of, debuggee_of, remaining, wait_until, windows_of
from ide_project import form_script, lay_project, write
from ide_screen import (EVAL_QUESTIONS, EVAL_TAB, OUTPUT_TEXT, STOP_BUTTON, Walk, ask, changed_from, click, closed,
                        cornered, dark_pixels, shift, text_lines, xdotool)

LINES = 200000
FLOOD = form_script([], '\t\tfor (var i = 0; i < %d; i++) print("line ", i);\n\t\tprint("done printing");\n' % LINES)
# The status line in the shell's window.
STATUS_LINE = (5, 780, 960, 798)
# A line that stands for lines left out: the receiver's and the IDE's ("... of output were
# left out"), and the Output pane's own ("... were left out here").
LEFT_OUT = re.compile(r"^\((\d+) lines (?:of output )?were left out")


def ide_lines(output):
    """The program's lines as the IDE logged them: its own log lines carry no actor's tag in
    brackets, those of the program it forwards do."""
    return [line.split(" DbgL ", 1)[1].split(" ", 1)[1] for line in list(output.lines)
            if " DbgL " in line and "[" not in line]


def accounted(lines):
    """The lines of the flood the IDE took and those counted as left out, in their order."""
    taken = left_out = 0
    for text in lines:
        counted = LEFT_OUT.match(text)
        if counted:
            left_out += int(counted.group(1))
        elif text == "line %d" % (taken + left_out):
            taken += 1
    return taken, left_out


def clipboard(walk):
    """The text the X display's clipboard holds, as a program of the runtime reads it (its
    `Application.pasteString`); None when none could be read."""
    script = os.path.join(walk.out, "paste.jex")
    write(script, 'print("<<clipboard" + Application.pasteString() + "clipboard>>");\n_quit();\n')
    try:
        run = subprocess.run([walk.norvane, script], env=walk.environment, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=remaining(60))
    except subprocess.TimeoutExpired:
        return None
    found = re.search(r"<<clipboard(.*)clipboard>>", run.stdout.decode("utf-8", "replace"), re.S)
    return found.group(1) if found else None


def click_now(at):
    """A click at once: while the IDE works through a flood its processes never rest, which
    `xdotool` waits for."""
    subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1]), "click", "1"], timeout=20)


def main():
    walk = Walk.from_arguments(200)
    walk.copies()  # the pane's text, below
    project = lay_project(walk.home, "Flood", {"form1.jex": FLOOD})
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        idle_tools = walk.settled(None, lambda image: True)

        # F5; from the program's first line to its last the IDE takes nothing.
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "F5")
        debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
        if not debuggee:
            print("ranFile", "none")
            return
        print("ranFile", os.path.basename(arguments_of(debuggee)[-2]))
        started = output.wait_for("DbgL", "] line 0", timeout=40)
        os.kill(ide.pid, signal.SIGSTOP)
        try:
            printed = output.wait_for("DbgL", "] done printing", timeout=60)
        finally:
            os.kill(ide.pid, signal.SIGCONT)
        print("heldWhilePrinting", "yes" if started and printed else "no")

        # Let go, the IDE answers a click while it works through what came.
        wait_until(lambda: windows_of(debuggee), 20)
        xdotool("windowraise", window)
        questions = shift(EVAL_QUESTIONS, ox, oy)
        before = walk.grab()
        began = time.monotonic()
        click_now(at(EVAL_TAB))
        walk.settled("evalTab", changed_from(before, questions), timeout=60, busy=True)
        print("evalTabSeconds", round(time.monotonic() - began, 1))
        done = wait_until(lambda: "done printing" in ide_lines(output), 60)
        print("doneInIde", "yes" if done else "no")
        taken, left_out = accounted(ide_lines(output))
        print("ideTaken", taken)
        print("ideLeftOut", left_out)

        # The Output pane's text, as a person copies it: the count, the lines after it, the last.
        walk.quiet(60)
        click(at((OUTPUT_TEXT[0] + 100, OUTPUT_TEXT[1] + 60)))
        xdotool("key", "ctrl+a")
        xdotool("key", "ctrl+c")
        walk.quiet(20)
        pane = (clipboard(walk) or "").split("\n")
        print("paneLast", pane[-1] if pane else "none")
        notes = [index for index, text in enumerate(pane) if LEFT_OUT.match(text)]
        print("paneCounts", len(notes))
        tail = pane[notes[-1] + 1:-1] if notes else []
        first = int(tail[0].split()[1]) if tail and tail[0].startswith("line ") else -1
        print("paneTailInOrder", "yes" if tail and tail == ["line %d" % i for i in range(first, LINES)] else "no")

        # The Eval pane answers below the question.
        ask(at, "6 * 7")
        answered = walk.settled("answered", lambda image: text_lines(image, questions) >= 2)
        print("evalLines", text_lines(answered, questions))

        # The session's connection cut while the program runs: said, logged, the program stopped.
        port = arguments_of(debuggee)[arguments_of(debuggee).index("--debug") + 1]
        subprocess.run(["ss", "-K", "dst", "127.0.0.1", "dport", "=", port], capture_output=True, timeout=20)
        ended = wait_until(lambda: not debuggee_of(ide.pid), 30)
        print("lostProgramEnded", "yes" if ended else "no")
        status = shift(STATUS_LINE, ox, oy)
        tools = shift(STOP_BUTTON, ox, oy)
        lost = walk.settled("lost", lambda image: dark_pixels(image, status) > 20 and
                            image.crop(tools).tobytes() == idle_tools.crop(tools).tobytes())
        print("lostStatusInk", dark_pixels(lost, status))
        print("lostStopOffered", "no" if lost.crop(tools).tobytes() == idle_tools.crop(tools).tobytes() else "yes")
        print("lostIdeWarnings", len(walk.warnings("debug session with")))
        print("lostProgramWarnings", len(walk.warnings("Debug Receiver: Debug session ended (")))
        print("exit", closed(window, ide))
    finally:
        walk.finish()


if __name__ == "__main__":
    main()
