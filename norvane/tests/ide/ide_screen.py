"""What the IDE's walks under Xvfb share: the IDE processes a walk started with their output and
the screens it kept, and the mouse, keys and windows of the X display. A walk waits for what each
step brings about, never for a time: a window shown or gone, a file written, a log line, the
screen showing what the step asks for (a pane's contents) with the IDE's processes at rest (no
processor time used, no thread running or waiting for a processor). Input is sent only once
what it acts on shows, since the X server hands the IDE its input in order but the IDE answers
some of it later (an actor's posted work, a window it opens). Every wait is bounded and every
process started here is ended by its id."""
import os
import subprocess
import sys
import time
import traceback

from ide_lib import (Output, SCREEN, box_of, busy_threads, children, descendants, end, end_child, remaining,
                     set_deadline, ticks, wait_until, windows_of)

sys.path.insert(0, SCREEN)
import xwd_probe  # noqa: E402  (beside the screen scripts)

# Places in the shell's window (1280 x 800) that every walk uses: in the project tree, the Form
# category's expander and its first file, with the project's row first; the document's Script tab.
FORM_EXPANDER = (30, 186)
FORM_FILE = (106, 209)
# The JEX File category's expander and its first file, the Form category closed.
JEX_EXPANDER = (30, 278)
JEX_FILE = (106, 301)
SCRIPT_TAB = (406, 468)
# The Form category's name, where its context menu opens, and the form's name in its first
# file's row.
FORM_FOLDER = (83, 186)
FORM_ROW_NAME = (84, 199, 198, 219)
# Boxes there: the Form category's name in the project tree, the Filename column of its first
# file's row (empty while the category is closed), the tool bar an open document shows, the
# document itself (a design surface or a script) and the left view (project tree or classes).
FORM_NAME = (60, 176, 140, 196)
FORM_FILE_NAME = (205, 199, 285, 219)
DOCUMENT_TOOLS = (310, 75, 970, 105)
DOCUMENT = (310, 110, 975, 440)
LEFT_VIEW = (2, 110, 298, 440)
# The tool bar's New Project, its Stop and Stop's button (enabled only while a program starts or
# runs), and the tool bar's box, drawn once the shell has laid the window out.
NEW_PROJECT = (29, 20)
STOP_TOOL = (240, 20)
STOP_BUTTON = (228, 8, 252, 32)
TOOL_BAR = (10, 5, 360, 35)
# The Classes tab of the left view and its first row; the document's Design tab; a spot in a
# script's text; the title of the first document's tab (its project, its name and its file).
CLASSES_TAB = (106, 468)
CLASS_ROWS = (150, 141)
DESIGN_TAB = (340, 468)
EDITOR_SPOT = (700, 180)
FORM_TAB_TITLE = (440, 45, 615, 66)
# The property view: a spot in its rows, their box, and the title's value with its cell once the
# rows are scrolled to their end.
PROPERTY_ROWS = (1060, 250)
PROPERTY_VIEW = (982, 155, 1270, 330)
TITLE_VALUE = (1190, 192)
TITLE_CELL = (1130, 181, 1265, 203)
# The Errors tab of the panes below; the error view's first row (its code and description), 23
# pixels high; its Clear button; its tool bar's warning (yellow) and error (red) filters, which
# show whether the bottom left pane shows the error view.
ERRORS_TAB = (279, 763)
ERROR_TEXT = (30, 582, 470, 600)
ERROR_ROW_HEIGHT = 23
CLEAR_ERRORS = (19, 537)
ERROR_FILTERS = (105, 524, 172, 551)
# The Output and Eval tabs of the panes below, and the text the Output pane shows.
OUTPUT_TAB = (35, 763)
EVAL_TAB = (616, 763)
# The Eval pane's editor, and its questions and answers above it.
EVAL_EDITOR = (1100, 620)
EVAL_QUESTIONS = (525, 560, 895, 735)
OUTPUT_TEXT = (2, 560, 512, 740)
# The column of a script's editor that shows its breakpoints (red) and the debugger's line (a
# black arrow), the script shown from its top.
MARKER_COLUMN = (338, 112, 358, 440)
# How long two screens are apart when the walk asks whether the screen has settled, in seconds,
# and the processor time a text cursor's blink may cost the processes meanwhile, in clock ticks.
REST = 0.3
BLINK_TICKS = 2
# How long the processes must rest before input goes to them, in seconds.
QUIET = 0.1
# The walks whose processes input waits for (see `xdotool`), the latest last.
WALKS = []


class Walk:
    """The IDE processes a walk starts, in a home folder of their own below OUT_DIR, with their
    output, and the screens it keeps there as PNG files named after the step."""

    def __init__(self, norvane, out):
        self.norvane, self.out = norvane, out
        self.home = os.path.join(out, "home")
        os.makedirs(os.path.join(self.home, "Documents"), exist_ok=True)
        self.environment = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=self.home, XDG_CONFIG_HOME=os.path.join(
            self.home, ".config"), XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))
        self.started = []
        self.logs = []
        WALKS.append(self)

    @staticmethod
    def from_arguments(seconds, patience=1.0):
        """The walk of the command line, `WALK.py NORVANE OUT_DIR [SLOWNESS]`: the launcher, the
        folder for its screens (PNG files named after the step) and the IDE's home, and how many
        times slower than a debug build the programs run here (1 when not given). Every wait of
        the walk ends within `seconds` times the slowness; `patience` lengthens each wait's own
        bound (see `ide_lib.PATIENCE`)."""
        norvane, out = sys.argv[1:3]
        set_deadline(seconds, float(sys.argv[3]) if len(sys.argv) > 3 else 1, patience)
        return Walk(norvane, out)

    def processor_seconds(self, before):
        """The processor time the walk's processes used since the reading `before` (`used`), in
        seconds: what a step cost them, however long a loaded machine kept them waiting."""
        after = self.used()
        return sum(after[pid] - before.get(pid, 0) for pid in after) / os.sysconf("SC_CLK_TCK")

    def copies(self):
        """Says that the walk copies to the clipboard. Closed while it owns the clipboard, the IDE
        ends through Qt's teardown, and the display's close there unloads Mesa's GL driver: in the
        sanitizer tree a block the driver keeps is then left with no code that the leak check can
        still name, so no suppression lets it pass. The IDE's other ends leave without that
        teardown and are never leak-checked either; its memory errors still end it."""
        if "ASAN_OPTIONS" in self.environment:
            self.environment["ASAN_OPTIONS"] += ":detect_leaks=0"

    def start(self, key, *arguments):
        """`norvane -ide` on the arguments, with its output and its window once one shows (None
        when none did), which the walk reports under the key."""
        ide = subprocess.Popen([self.norvane, "-ide", *arguments], env=self.environment, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
        self.started.append(ide)
        output = Output(ide)
        self.logs.append(output)
        window = wait_until(lambda: (windows_of(ide.pid) or [None])[0], 30)
        print(key, window or "none")
        return ide, output, window

    def hand_over(self, *arguments):
        """A second `norvane -ide` on the arguments, which hands them to the running IDE and
        ends: its exit status, "running" when it did not end in time."""
        second = subprocess.Popen([self.norvane, "-ide", *arguments], env=self.environment,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.started.append(second)
        try:
            return second.wait(remaining(20))
        except subprocess.TimeoutExpired:
            return "running"

    def warnings(self, text=""):
        """The warning lines ("W" after the time) holding the text that the IDE processes wrote."""
        return [line for output in self.logs for line in list(output.lines)
                if len(line.split()) > 1 and line.split()[1] == "W" and text in line]

    def grab(self):
        """The screen as it shows now."""
        dump = os.path.join(self.out, "screen.xwd")
        subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "screen_dump.py"), dump], timeout=20, check=True)
        image = xwd_probe.load(dump).convert("RGB")
        os.remove(dump)
        return image

    def keep(self, name, image):
        if name:
            image.save(os.path.join(self.out, name + ".png"))
        return image

    def used(self):
        """The processor time used so far by each running process the walk started and by the
        processes they started (a debuggee), by id."""
        found = {}
        for process in self.started:
            if process.poll() is None:
                for pid in [process.pid] + descendants(process.pid):
                    found[pid] = ticks(pid)
        return {pid: used for pid, used in found.items() if used is not None}

    def resting(self, before, after):
        """Whether the walk's processes used no processor time between the two readings, beyond
        what a cursor's blink costs, none started or ended, and none has a thread that runs or
        waits for a processor now: under load a process may wait long for one while the work
        the step started is still to be done."""
        if before is None or set(before) != set(after):
            return False
        return (sum(after[pid] - before[pid] for pid in after) <= BLINK_TICKS and
                not any(busy_threads(pid) for pid in after))

    def quiet(self, timeout=10):
        """Whether the walk's processes came to rest in time, as `resting` reads it over a
        moment: the runtime drops a press that reaches a window while one of its handlers has
        run long (input queued during a long run is stale), so input waits for that."""
        deadline = time.monotonic() + remaining(timeout)
        before = self.used()
        while True:
            time.sleep(QUIET)
            after = self.used()
            if self.resting(before, after):
                return True
            if time.monotonic() > deadline:
                return False
            before = after

    def settled(self, name, condition, timeout=15, busy=False):
        """The screen once it shows what `condition` asks for (what the step's input brings about:
        a pane's contents, a window drawn or gone) and the walk's processes rest: it shows the same
        as a moment before and they used no processor time in between. While a program keeps a
        processor `busy` they never rest: the screen once it shows what is asked for. At the bound
        the screen as it is, for the caller's check to judge. Kept as OUT_DIR/name.png when named."""
        deadline = time.monotonic() + remaining(timeout)
        last, before = None, None
        while True:
            image = self.grab()
            after = self.used()
            rests = busy or (last is not None and self.resting(before, after) and image.tobytes() == last.tobytes())
            if rests and condition(image):
                return self.keep(name, image)
            if time.monotonic() > deadline:
                # Said on the walk's error output, which a failing test shows.
                caller = traceback.extract_stack(limit=2)[0]
                print("screen %s (%s:%d): bound reached, %s" % (name or "-", os.path.basename(caller.filename),
                      caller.lineno, "shown" if condition(image) else "not shown"), file=sys.stderr)
                return self.keep(name, image)
            last, before = image, after
            time.sleep(REST)

    def clicked(self, at, box, name=None):
        """A click at the place, and the screen once the box shows something else than before it
        (the page of a tab, a view): what the click brings about. A loaded machine may hand the
        click on late, while the processes seem to rest; a rest alone is no sign that it came."""
        before = self.grab()
        click(at)
        return self.settled(name, changed_from(before, box))

    def finish(self):
        for process in reversed(self.started):
            left_behind = children(process.pid)
            end(process)
            for pid in left_behind:
                end_child(pid)
        with open(os.path.join(self.out, "run.log"), "w", encoding="utf-8") as log:
            for index, output in enumerate(self.logs):
                log.write("--- ide %d\n%s\n" % (index, "\n".join(output.lines)))


def xdotool(*arguments):
    """Runs xdotool; keys, typing, clicks and presses go to the IDE once its processes rest."""
    words = [str(a) for a in arguments]
    if WALKS and any(word in ("key", "type", "click", "mousedown") for word in words):
        WALKS[-1].quiet()
    subprocess.run(["xdotool", *words], timeout=20)


def click(at, button=1):
    xdotool("mousemove", at[0], at[1], "click", button)


def ask(at, *questions):
    """Types each question into the Eval pane's editor and asks it (Alt+Return), the next one
    over the last."""
    click(at(EVAL_EDITOR))
    for index, question in enumerate(questions):
        if index:
            xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", question)
        xdotool("key", "alt+Return")


def answered(walk, name, at, ox, oy, *questions):
    """Opens the Eval pane, asks the questions (see `ask`) and prints the lines of questions and
    answers it then shows and their red pixels; the image, kept as OUT_DIR/name.png, once every
    question has its answer."""
    click(at(EVAL_TAB))
    walk.settled(None, lambda image: True)
    ask(at, *questions)
    box = shift(EVAL_QUESTIONS, ox, oy)
    image = walk.settled(name, lambda image: text_lines(image, box) >= 2 * len(questions))
    print("evalLines", text_lines(image, box))
    print("evalRedPixels", red_pixels(image, box))
    return image


def box_shown(walk, title, name, window=None, key="Return"):
    """Whether a box of the title showed, "shown" or "none"; kept as OUT_DIR/name.png, it is
    closed again with the key (see `close_box`)."""
    box = named_window(title)
    if not box:
        return "none"
    walk.settled(name, drawn(box))
    close_box(title, window, key)
    return "shown"


def new_project_asked(walk, at, name):
    """The tool bar's New Project, the name typed into its dialog and Return: the dialog's window
    (None when none showed), which the walk reports as "newProjectDialog"."""
    click(at(NEW_PROJECT))
    asked = named_window("Create an empty project")
    print("newProjectDialog", "shown" if asked else "none")
    if asked:
        walk.settled(None, drawn(asked))
        xdotool("type", "--delay", "20", name)
        xdotool("key", "Return")
    return asked


def saved_as_proposed(walk):
    """Saves under the proposed name in the Save As dialog that the step opened: "shown", or
    "none" when no dialog showed."""
    dialog = named_window("Save As")
    if not dialog:
        return "none"
    walk.settled(None, drawn(dialog))
    xdotool("key", "Return")
    return "shown"


def close_box(title, window=None, key="Return"):
    """Closes the message box of the title with the key: Return takes its default button. The
    display has no window manager to give the IDE's window the keyboard back, so the walk gives
    it to the window when one is named."""
    xdotool("key", key)
    wait_until(lambda: not window_named(title), 5)
    if window:
        xdotool("windowfocus", "--sync", window)


def type_title(walk, ox, oy, selected, title):
    """Types the title (as a script writes it) into the title's value in the property view of the
    window at (ox, oy), for the object that the screen `selected` shows selected, and commits it
    with Return: the rows are scrolled to their end, where the title's row is."""
    at = lambda place: (ox + place[0], oy + place[1])  # noqa: E731
    scroll_to_end(at(PROPERTY_ROWS))
    scrolled = walk.settled(None, changed_from(selected, shift(PROPERTY_VIEW, ox, oy)))
    click(at(TITLE_VALUE))
    walk.settled(None, changed_from(scrolled, shift(TITLE_CELL, ox, oy)))
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "20", title)
    xdotool("key", "Return")


def scroll_to_end(at):
    """Turns the mouse wheel over the place far down and two steps back up: a list shows its
    last rows but one or two (the property view its last properties). One call of xdotool, the
    X server hands the IDE the steps in order."""
    xdotool("mousemove", at[0], at[1])
    xdotool("click", "--repeat", 30, "--delay", 1, 5)
    xdotool("click", "--repeat", 2, "--delay", 1, 4)


def listed(image, ox, oy):
    """Whether the project tree of the window at (ox, oy) lists its project's categories."""
    return inked(image, shift(FORM_NAME, ox, oy), 50)


def open_first_form(walk, ox, oy, name, shows=None):
    """Opens the first form of the project tree's first project, its Form category closed, in
    the window at (ox, oy): the screen once the form's document shows (and what `shows` asks
    for), kept as OUT_DIR/name.png."""
    click((ox + FORM_EXPANDER[0], oy + FORM_EXPANDER[1]))
    walk.settled(None, lambda image: inked(image, shift(FORM_FILE_NAME, ox, oy), 20))
    xdotool("mousemove", ox + FORM_FILE[0], oy + FORM_FILE[1], "click", "--repeat", 2, "--delay", 80, 1)
    return walk.settled(name, lambda image: document_shown(image, ox, oy) and (shows is None or shows(image)))


def open_first_form_script(walk, ox, oy):
    """Opens the first form (see `open_first_form`) on its Script tab, the editor clicked into."""
    open_first_form(walk, ox, oy, "form")
    click((ox + SCRIPT_TAB[0], oy + SCRIPT_TAB[1]))
    walk.settled(None, lambda image: True)
    click((ox + EDITOR_SPOT[0], oy + EDITOR_SPOT[1]))


def open_first_jex_file(walk, ox, oy, name, shows):
    """Opens the first JEX file of the project tree's first project, its Form category closed, in
    the window at (ox, oy): the screen once the file's document shows what `shows` asks for,
    kept as OUT_DIR/name.png."""
    click((ox + JEX_EXPANDER[0], oy + JEX_EXPANDER[1]))
    walk.settled(None, lambda image: True)
    xdotool("mousemove", ox + JEX_FILE[0], oy + JEX_FILE[1], "click", "--repeat", 2, "--delay", 80, 1)
    return walk.settled(name, shows, timeout=30)


def document_shown(image, ox, oy):
    """Whether the window at (ox, oy) shows a document with its tool bar."""
    return inked(image, shift(DOCUMENT_TOOLS, ox, oy), 100)


def new_window(process, known, timeout=10):
    """A window of the process that is none of the known ones (a menu, a dialog) once one shows;
    None when none did."""
    return wait_until(lambda: next((w for w in windows_of(process.pid) if w not in known), None), timeout)


def same(first, second, box):
    """Whether two screens show the same in the box."""
    return first.crop(box).tobytes() == second.crop(box).tobytes()


def same_shape(first, second, box, level=120):
    """Whether two screens show the same dark pixels (darker than the level) in the box: an icon's
    outline, whether its row is current (drawn on the selection's colour, the icon tinted) or not."""
    def dark(image):
        return [value < level for value in image.crop(box).convert("L").getdata()]
    return dark(first) == dark(second)


def changed_from(before, box):
    """The condition of a screen that shows something else in the box than `before`."""
    return lambda image: not same(image, before, box)


def window_box(window):
    """The window's box on the screen (x0, y0, x1, y1); None without a window."""
    if not window:
        return None
    return tuple(int(value) + past for value, past in zip(box_of(window).split(), (0, 0, 1, 1)))


def drawn(window):
    """The condition of a screen that shows the window (a menu, a box) drawn: its text's ink."""
    box = window_box(window)
    return lambda image: box is not None and inked(image, box, 20)


def painted(image, box):
    """Whether the box shows a drawn window: a window the IDE has not painted yet is black."""
    return dark_pixels(image, box) < (box[2] - box[0]) * (box[3] - box[1]) // 2


def inked(image, box, least, level=100):
    """Whether the box shows more than `least` pixels of drawn icons or text (darker than the
    level) on a painted window."""
    return dark_pixels(image, box, level) > least and painted(image, box)


def dark_pixels(image, box, level=100):
    """How many pixels of the box are darker than the level: drawn icons and text."""
    crop = image.crop(box).convert("L")
    return sum(1 for value in crop.getdata() if value < level)


def text_lines(image, box, level=100):
    """How many bands of rows in the box hold dark pixels, apart by at least two blank rows: the
    lines of text a box shows (its buttons' titles among them)."""
    crop = image.crop(box).convert("L")
    width, height = crop.size
    pixels = crop.load()
    bands, blank = 0, 2
    for y in range(height):
        if any(pixels[x, y] < level for x in range(width)):
            bands += blank >= 2
            blank = 0
        else:
            blank += 1
    return bands


def red_pixels(image, box):
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if r > 180 and g < 80 and b < 80)


def yellow_pixels(image, box):
    crop = image.crop(box)
    return sum(1 for r, g, b in crop.getdata() if r > 200 and g > 200 and b < 80)


def error_row(index, box):
    """The box moved down to the error view's row of the index."""
    return (box[0], box[1] + index * ERROR_ROW_HEIGHT, box[2], box[3] + index * ERROR_ROW_HEIGHT)


def errors_shown(ox, oy):
    """The condition of a screen whose bottom left pane shows the error view."""
    filters = shift(ERROR_FILTERS, ox, oy)
    return lambda image: yellow_pixels(image, filters) > 20 and red_pixels(image, filters) > 20


def error_rows(image, ox, oy):
    """How many rows the error view lists, from its top."""
    count = 0
    while count < 7 and dark_pixels(image, shift(error_row(count, ERROR_TEXT), ox, oy)) > 0:
        count += 1
    return count


def shift(box, ox, oy):
    return (box[0] + ox, box[1] + oy, box[2] + ox, box[3] + oy)


def closed(window, process):
    """The exit status once the window was closed as a person closes it; "running" when it did not end."""
    subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "close_window.py"), window], timeout=10)
    try:
        return process.wait(remaining(20))
    except subprocess.TimeoutExpired:
        return "running"


def cornered(walk, window, name=None):
    """The window moved to the screen's top left corner, once the project tree there lists its
    project's categories: its corner (x, y), the screen's place of a place in the window, and
    the screen then (kept as OUT_DIR/name.png when named)."""
    xdotool("windowmove", "--sync", window, 0, 0)
    ox, oy = origin(window)
    shown = walk.settled(name, lambda image: listed(image, ox, oy))
    return ox, oy, lambda place: (ox + place[0], oy + place[1]), shown


def origin(window):
    """The window's top left corner on the screen."""
    x, y = box_of(window).split()[:2]
    return int(x), int(y)


def window_named(name):
    """The shown window whose name matches the pattern; None when there is none."""
    return (subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True,
                           timeout=10).stdout.split() or [None])[0]


def named_window(name, timeout=10):
    return wait_until(lambda: window_named(name), timeout)


def text_of(path):
    """The file's text; None when it cannot be read."""
    try:
        with open(path, encoding="utf-8-sig") as source:
            return source.read()
    except OSError:
        return None


def contains(path, text):
    found = text_of(path)
    return found is not None and text in found


def mean_row(image, box, wanted):
    """The mean row of the box's pixels that are wanted; None when there are none."""
    rows = [y for y in range(box[1], box[3]) for x in range(box[0], box[2]) if wanted(image.getpixel((x, y))[:3])]
    return sum(rows) / len(rows) if rows else None


def arrow_below_break(image, box):
    """How far the debugger's current-line arrow (black) stands below the breakpoint's mark (red)
    in the editor's marker column, in pixels; None when either is missing."""
    arrow = mean_row(image, box, lambda rgb: max(rgb) < 80)
    mark = mean_row(image, box, lambda rgb: rgb[0] > 180 and rgb[1] < 80 and rgb[2] < 80)
    return None if arrow is None or mark is None else round(arrow - mark)


def new_form_built(walk, ide, window, ox, oy, line):
    """A new form from the project tree's menu in the window at (ox, oy), the line typed into its
    script below its fifth line, and its Design tab shown again, which builds the script."""
    at = lambda place: (ox + place[0], oy + place[1])  # noqa: E731
    click(at(FORM_FOLDER), 3)
    walk.settled(None, drawn(new_window(ide, [window])))
    xdotool("key", "Down", "Return")
    fresh = walk.settled(None, lambda image: document_shown(image, ox, oy))
    click(at(SCRIPT_TAB))
    walk.settled(None, changed_from(fresh, shift(DOCUMENT, ox, oy)))
    click(at(EDITOR_SPOT))
    xdotool("key", "ctrl+Home", *["Down"] * 4, "End", "Return")
    xdotool("type", "--delay", "10", line)
    click(at(DESIGN_TAB))


def errors_cleared(walk, ox, oy):
    """The error view shown in the window at (ox, oy), its rows cleared with its Clear button."""
    click((ox + ERRORS_TAB[0], oy + ERRORS_TAB[1]))
    walk.settled(None, errors_shown(ox, oy))
    click((ox + CLEAR_ERRORS[0], oy + CLEAR_ERRORS[1]))
    walk.settled(None, lambda image: error_rows(image, ox, oy) == 0)
