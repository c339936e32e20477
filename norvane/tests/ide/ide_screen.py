"""What the IDE's walks under Xvfb share: the IDE processes a walk started with their output and
the screens it kept, and the mouse, keys and windows of the X display. Every wait is bounded and
every process started here is ended by its id."""
import os
import subprocess
import sys
import time

from ide_lib import Output, SCREEN, children, end, end_child, wait_until, windows_of

sys.path.insert(0, SCREEN)
import xwd_probe  # noqa: E402  (beside the screen scripts)

# Places in the shell's window (1280 x 800) that every walk uses: in the project tree, the Form
# category's expander and its first file, with the project's row first; the document's Script tab.
FORM_EXPANDER = (30, 186)
FORM_FILE = (106, 209)
SCRIPT_TAB = (406, 468)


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

    def start(self, *arguments):
        ide = subprocess.Popen([self.norvane, "-ide", *arguments], env=self.environment, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
        self.started.append(ide)
        output = Output(ide)
        self.logs.append(output)
        window = wait_until(lambda: (windows_of(ide.pid) or [None])[0], 30)
        return ide, output, window

    def screen(self, name):
        """The screen as it shows now, also kept as OUT_DIR/name.png."""
        dump = os.path.join(self.out, name + ".xwd")
        subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "screen_dump.py"), dump], timeout=20, check=True)
        image = xwd_probe.load(dump).convert("RGB")
        os.remove(dump)
        image.save(os.path.join(self.out, name + ".png"))
        return image

    def settled(self, name, condition=None, timeout=15):
        """The screen once it stopped changing (and shows what `condition` asks for)."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            image = self.screen(name)
            if last is not None and image.tobytes() == last.tobytes() and (condition is None or condition(image)):
                return image
            if time.monotonic() > deadline:
                return image
            last = image
            time.sleep(0.3)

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
    subprocess.run(["xdotool", *[str(a) for a in arguments]], timeout=20)


def click(at, button=1):
    xdotool("mousemove", at[0], at[1], "click", button)


def open_first_form(at):
    """Opens the first form of the project tree's first project, its Form category closed; `at`
    turns a place in the window into one on the screen."""
    click(at(FORM_EXPANDER))
    time.sleep(0.5)
    xdotool("mousemove", *at(FORM_FILE), "click", "--repeat", 2, "--delay", 80, 1)


def dark_pixels(image, box, level=100):
    """How many pixels of the box are darker than the level: drawn icons and text."""
    crop = image.crop(box).convert("L")
    return sum(1 for value in crop.getdata() if value < level)


def shift(box, ox, oy):
    return (box[0] + ox, box[1] + oy, box[2] + ox, box[3] + oy)


def closed(window, process):
    """The exit status once the window was closed as a person closes it; "running" when it did not end."""
    subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "close_window.py"), window], timeout=10)
    try:
        return process.wait(20)
    except subprocess.TimeoutExpired:
        return "running"


def origin(window):
    """The window's top left corner on the screen."""
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True,
                           timeout=10).stdout.split()
    values = dict(item.split("=", 1) for item in shell if "=" in item)
    return int(values.get("X", 0)), int(values.get("Y", 0))


def named_window(name, timeout=10):
    return wait_until(lambda: (subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                              capture_output=True, text=True).stdout.split() or [None])[0], timeout)


def contains(path, text):
    try:
        with open(path, encoding="utf-8-sig") as source:
            return text in source.read()
    except OSError:
        return False
