#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Plays the drill as a child would, through a real X server: reads the number off the beads on
screen, types it, and checks what the window shows. Runs on a bare virtual X display (no window manager)
or under a window manager, on a screen of any size and at any Qt scale factor; where the layout does
not fit, the drawing is scaled down and every place below is scaled with it.

With --desktop, plays it on one of the desktops that the driver starts (a window manager on a virtual X server or a
Wayland compositor's XWayland) as a child at a school desktop would: ten digits typed at once from
the moment the window shows, a right answer, the window hidden and brought back, Alt+X.

With --screens 2 the X server has two screens and the window manager and the program are on the second.

With --wine, PROGRAM is a Windows program run under Wine (in the caller's WINEPREFIX): the X window
hints are Wine's, so only what Windows asks of the window is checked of them (off the task bar while
shown), and minimizing is left out.

usage: play.py PROGRAM [--wm openbox|openbox+tint2|icewm] [--screen WxH] [--screens 1|2] [--scale F] [--shots DIR]
                       [--wine]
       play.py PROGRAM --desktop NAME [--shots DIR]
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "driver"))
from desktop import Desktop, Failure, wait_for  # noqa: E402

# Places on the client area, in pixels, as the window lays them out at scale 1.
PANEL = (184, 336, 481)            # left, top and width of the message panel
DRAWING_END = (689, 549)           # right and bottom edges of the farthest controls
FREE_SPOT = (10, 100)              # nothing but the window surface here
ROD_X = {"m": 212, "h": 340, "t": 492, "u": 636}
BEAD_COLOUR = {"m": (255, 255, 0), "h": (0, 0, 255), "t": (0, 192, 192), "u": (255, 0, 255)}
MESSAGE_AREA = (368, 344, 750, 384)
NUOVO_ON_MENU_BAR = (130, -10)     # above the client area's top edge; the menu bar follows Qt's scale only
CYAN = (0, 255, 255)


def bead_y(k):
    return (4440 - 480 * (k - 1)) // 15 + 20


class Screen:
    """The root window, or one window where the root shows nothing (an XWayland server)."""

    def __init__(self, display, window="root", env=None):
        self.display, self.window, self.env = display, window, env

    def grab(self, png=None):
        ppm = subprocess.run(["import", "-display", self.display, "-window", self.window, "-depth", "8", "ppm:-"],
                             env=self.env,
                             check=True, capture_output=True, timeout=30).stdout
        if png:
            subprocess.run(["convert", "ppm:-", png], input=ppm, check=True, timeout=30)
        return Picture(ppm)


class Picture:
    def __init__(self, ppm):
        # "P6 <width> <height> <maxval>" and one blank, then the pixels.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        assert header, ppm[:20]
        self.width, self.height = int(header[1]), int(header[2])
        self.data = ppm[header.end():]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def find(self, colour):
        for y in range(self.height):
            for x in range(self.width):
                if self.at(x, y) == colour:
                    return x, y
        return None

    def count(self, colour, box):
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if self.at(x, y) == colour)


class Drill:
    """The running program and what a child sees of it: the client area's origin on screen, and
    the screen pixels per layout pixel."""

    def __init__(self, screen, origin, factor):
        self.screen, self.origin, self.factor = screen, origin, factor

    def look(self, png=None):
        self.picture = self.screen.grab(png)
        return self

    def at(self, x, y):
        return self.origin[0] + round(x * self.factor), self.origin[1] + round(y * self.factor)

    def pixel(self, x, y):
        return self.picture.at(*self.at(x, y))

    def number(self):
        digits = {}
        for rod, x in ROD_X.items():
            shown = [k for k in range(1, 10) if self.pixel(x, bead_y(k)) == BEAD_COLOUR[rod]]
            assert shown == list(range(1, len(shown) + 1)), f"rod {rod} shows beads {shown}"
            digits[rod] = len(shown)
        return digits["m"] * 1000 + digits["h"] * 100 + digits["t"] * 10 + digits["u"]

    def background(self):
        return self.pixel(*FREE_SPOT)

    def verdict_pixels(self, colour):
        x0, y0, x1, y1 = MESSAGE_AREA
        return self.picture.count(colour, (*self.at(x0, y0), *self.at(x1, y1)))


def find_panel(picture):
    """The message panel's inside: its first cyan pixel and the length of its cyan run."""
    spot = picture.find(CYAN)
    if not spot:
        return None
    x = spot[0]
    while x < picture.width and picture.at(x, spot[1]) == CYAN:
        x += 1
    return spot, x - spot[0]


def locate_drill(screen, qt_scale=1.0, wait=wait_for):
    """Waits for the abacus on screen. The panel's cyan inside gives where the client area starts
    and how large the drawing is; its border is one pixel at Qt's scale."""
    def settled():
        before = find_panel(screen.grab())
        time.sleep(0.3)
        return before and before == find_panel(screen.grab()) and before

    spot, run_length = wait("the abacus on screen", settled)
    border = round(qt_scale)
    factor = (run_length + 2 * border) / PANEL[2]
    origin = (round(spot[0] - border - PANEL[0] * factor), round(spot[1] - border - PANEL[1] * factor))
    return Drill(screen, origin, factor)


def run(cmd, env, timeout=20, **kw):
    return subprocess.run(cmd, env=env, check=True, capture_output=True, text=True, timeout=timeout, **kw).stdout


def shown_number(drill, wait=wait_for, timeout=30.0):
    """The number the beads show, once two looks in a row agree: a window being mapped, exposed or
    repainted may show half its beads for a moment."""
    last = [None]

    def settled():
        try:
            number = drill.look().number()
        except AssertionError:
            last[0] = None
            return None
        same, last[0] = last[0] == number, number
        return same and (number,)
    return wait("the beads at rest", settled, timeout)[0]


def is_gradient(rgb):
    return rgb[0] == 180 and rgb[1] == 0


class Checks:
    """The checks' tally. A check that fails while a desktop is set marks that desktop's run failed,
    so its logs are printed when it closes."""

    def __init__(self):
        self.passed, self.failed = 0, 0
        self.desktop = None

    def check(self, name, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + name + (f": {detail}" if detail and not ok else ""), flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            if self.desktop:
                self.desktop.failed()

    def broke_off(self, error, desktop):
        """The run could not go on: why; the desktop's logs follow when it closes."""
        self.check("drill played through", False, str(error))
        if desktop:
            desktop.failed()

    def summary(self):
        """The closing line and the exit status."""
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0


# A task bar of one row at the bottom, tasks at most TASK_WIDTH wide from its left end.
TASK_WIDTH, TASKBAR_HEIGHT = 200, 30
TINT2RC = f"""panel_items = T
panel_position = bottom center horizontal
panel_size = 100% {TASKBAR_HEIGHT}
taskbar_mode = single_desktop
task_maximum_size = {TASK_WIDTH} {TASKBAR_HEIGHT}
mouse_left = toggle_iconify
"""


def xprop(env, *args):
    return subprocess.run(["xprop", *args], env=env, capture_output=True, text=True, timeout=20).stdout


def start_panel(desktop, screen_size):
    config = os.path.join(desktop.work, "tint2rc")
    with open(config, "w") as f:
        f.write(TINT2RC)
    desktop.start("task bar", ["tint2", "-c", config], vital=True)
    # The program starts once the window manager keeps the panel's room free, so that its window
    # is maximized above the panel from the start and not resized under the test.
    desktop.wait_for("the task bar's room", lambda: re.search(
        rf"_NET_WORKAREA\(CARDINAL\) = 0, 0, \d+, {screen_size[1] - TASKBAR_HEIGHT}\b",
        desktop.xprop("-root", "_NET_WORKAREA")))


def get_back(args, desktop, window, screen_size):
    """Brings the minimized window back as a child would: from the task bar where there is one."""
    env = desktop.env
    if args.wm == "openbox+tint2":
        x, y = TASK_WIDTH // 2, screen_size[1] - TASKBAR_HEIGHT // 2
        run(["xdotool", *desktop.pointer_to(x, y), "click", "1"], env)
    elif args.wm == "openbox":
        run(["xdotool", "key", "alt+Tab"], env)


def window_state(env, window):
    return xprop(env, "-id", window, "WM_STATE", "_NET_WM_STATE", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS")


def check_frame_hints(checks, env, window):
    state = window_state(env, window)
    # Qt writes the frame's hints from the window's flags: close, no minimize, no maximize.
    motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", state)
    functions, decorations = (int(motif[2], 16), int(motif[3], 16)) if motif else (0xff, 0xff)
    checks.check("frame hints ask for no minimize and no maximize",
                 bool(motif) and functions & 0x18 == 0 and decorations & 0x60 == 0, state)
    checks.check("window manager keeps it maximized", "MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state,
                 state)
    # Off the task bar only where the window manager has said that it will not minimize the window.
    may_minimize = "_NET_WM_ACTION_MINIMIZE" in state or "_NET_WM_ALLOWED_ACTIONS" not in state
    checks.check("on the task bar exactly where it may be minimized", may_minimize != ("SKIP_TASKBAR" in state),
                 state)
    allowed = re.search(r"_NET_WM_ALLOWED_ACTIONS\(ATOM\) = (.*)", state)
    print("     allowed actions: " + (allowed[1].replace("_NET_WM_ACTION_", "") if allowed else "none"), flush=True)
    return may_minimize


def check_minimize(checks, args, desktop, window, screen_size, may_minimize):
    """Minimizes the window as a stray click would, then brings it back."""
    env = desktop.env
    run(["xdotool", "windowminimize", window], env)
    if not may_minimize:
        time.sleep(0.5)
        state = window_state(env, window)
        checks.check("window manager refuses to minimize it", "window state: Normal" in state, state)
        return
    wait_for("the window minimized", lambda: "window state: Iconic" in window_state(env, window), timeout=30)
    state = window_state(env, window)
    checks.check("minimized, it is on the task bar", "SKIP_TASKBAR" not in state, state)
    # A busy window manager may miss the first try, as a child would find; she tries again.
    for attempt in range(3):
        get_back(args, desktop, window, screen_size)
        try:
            wait_for("the window back", lambda: "window state: Normal" in window_state(env, window), timeout=10)
            break
        except AssertionError:
            if attempt == 2:
                raise
    active = xprop(env, "-root", "_NET_ACTIVE_WINDOW")
    focus = run(["xdotool", "getwindowfocus"], env).strip()
    checks.check("back from the task bar, mapped and focused",
                 f"{int(window):#x}" in active and focus == window, f"{active.strip()}, focus {focus}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", choices=["openbox", "openbox+tint2", "icewm"])
    parser.add_argument("--screen", default="1280x800")
    parser.add_argument("--screens", type=int, choices=[1, 2], default=1)
    parser.add_argument("--scale", type=float)
    parser.add_argument("--shots")
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    screen_size = tuple(int(v) for v in args.screen.split("x"))
    qt_scale = args.scale or 1.0
    checks = Checks()
    desktop = None
    try:
        desktop = checks.desktop = Desktop(args.screen, screens=args.screens)
        env = desktop.env
        if args.scale:
            env["QT_SCALE_FACTOR"] = str(args.scale)
        if args.wm:
            manager, _, panel = args.wm.partition("+")
            desktop.start_wm(manager)
            if panel == "tint2":
                start_panel(desktop, screen_size)
        # A program given as a command line (a menu entry's Exec) is split as a desktop would.
        argv = [args.program] if os.path.exists(args.program) else args.program.split()
        if args.wine:
            argv = ["wine", *argv]
        program = desktop.start("program", argv, vital=True)
        wait_for = desktop.wait_for  # every wait below also notices the program or the desktop dying
        window = desktop.window("^Contavel - ")
        screen = Screen(desktop.display)

        def client_area():
            info = run(["xwininfo", "-id", window], env)
            return tuple(int(re.search(field + r":\s+(-?\d+)", info)[1])
                         for field in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

        def filled():
            x, y, w, h = client_area()
            return w >= 0.95 * screen_size[0] and h >= 0.85 * screen_size[1] and (x, y, w, h)

        client = wait_for("the window to fill the screen", filled, timeout=30)
        checks.check("window fills the screen", bool(client))

        drill = locate_drill(screen, qt_scale, wait_for)
        origin, factor = drill.origin, drill.factor
        print(f"     client area {client}, drawing at {factor:.3f} screen pixels a layout pixel", flush=True)

        # Where the layout fits below the menu bar it keeps Qt's scale exactly; where not, all of it
        # is scaled down to fit.
        room = (client[0] + client[2] - origin[0], client[1] + client[3] - origin[1])
        fits = room[0] >= 754 * qt_scale - 1 and room[1] >= 556 * qt_scale - 1
        end = drill.at(*DRAWING_END)
        if fits:
            checks.check("layout that fits keeps its size", abs(factor - qt_scale) < 0.01, f"{factor:.3f}")
        else:
            checks.check("layout that does not fit is scaled down", factor < qt_scale - 0.01, f"{factor:.3f}")
        checks.check("the whole drawing is on screen", end[0] < screen_size[0] and end[1] < screen_size[1]
                     and end[0] < client[0] + client[2] and end[1] < client[1] + client[3], f"{end} {client}")

        if args.wine:
            state = window_state(env, window)
            checks.check("off the task bar while shown", "SKIP_TASKBAR" in state, state)
        may_minimize = check_frame_hints(checks, env, window) if args.wm and not args.wine else False
        shot = (lambda name: os.path.join(args.shots, name)) if args.shots else (lambda name: None)

        # Look 1: a new number on the beads, the gradient behind.
        drill.look(shot("look-1-gradient.png"))
        checks.check("first exercise shows the gradient", is_gradient(drill.background()), drill.background())
        number = shown_number(drill, wait_for)
        if args.wm and not args.wine:
            check_minimize(checks, args, desktop, window, screen_size, may_minimize)

        # Look 2: the first key uncovers the start tint.
        text = str(number)
        run(["xdotool", "type", "--delay", "60", text[0]], env)
        wait_for("the tint", lambda: drill.look().background() == (20, 125, 25), timeout=30)
        checks.check("first key shows the start tint", True)
        run(["xdotool", "type", "--delay", "60", text[1:]], env) if len(text) > 1 else None
        drill.look(shot("look-2-tint.png"))

        # Look 3: Enter judges; a right answer says so in yellow.
        run(["xdotool", "key", "Return"], env)
        wait_for("a yellow verdict", lambda: drill.look().verdict_pixels((255, 255, 0)) > 20, timeout=30)
        drill.look(shot("look-3-verdict.png"))
        checks.check("right answer shows the yellow verdict", True)

        # Enter again, now on the new-exercise button: a new number with the gradient.
        run(["xdotool", "key", "Return"], env)
        wait_for("the gradient again", lambda: is_gradient(drill.look().background()), timeout=30)
        checks.check("Enter draws the next exercise", drill.verdict_pixels((255, 255, 0)) == 0)

        # A wrong answer: red verdict.
        wrong = str((shown_number(drill, wait_for) + 1) % 10000)
        run(["xdotool", "type", "--delay", "60", wrong], env)
        run(["xdotool", "key", "Return"], env)
        wait_for("a red verdict", lambda: drill.look().verdict_pixels((255, 0, 0)) > 20, timeout=30)
        checks.check("wrong answer shows the red verdict", True)
        drill.look(shot("in-play.png"))

        # Alt+N from anywhere: a new exercise at once, so the key typed right after it is its first
        # and clears its gradient; the tint now follows one right and one wrong answer.
        run(["xdotool", "key", "alt+n", "x"], env)
        wait_for("the moved tint", lambda: drill.look().background() == (21, 126, 75), timeout=30)
        checks.check("Alt+N starts a new exercise; the tint follows the score", True)

        # "nuovo" on the menu bar, just above the client area: No keeps everything, Yes starts afresh.
        nuovo = (origin[0] + round(NUOVO_ON_MENU_BAR[0] * qt_scale), origin[1] + round(NUOVO_ON_MENU_BAR[1] * qt_scale))

        def ask_new_competition():
            run(["xdotool", *desktop.pointer_to(*nuovo), "click", "1"], env)
            # A box is named before it is shown and given the keyboard; a key sent earlier is lost.
            return desktop.keyboard_on(desktop.window("^INIZIARE NUOVA GARA$", timeout=30, visible=False))

        ask_new_competition()
        run(["xdotool", "key", "Return"], env)
        time.sleep(0.5)
        checks.check("Enter on the new-competition box answers No", drill.look().background() == (21, 126, 75),
                     drill.background())
        ask_new_competition()
        run(["xdotool", "key", "s"], env)
        wait_for("the new competition's gradient", lambda: is_gradient(drill.look().background()), timeout=30)
        run(["xdotool", "type", "x"], env)
        wait_for("the start tint", lambda: drill.look().background() == (20, 125, 25), timeout=30)
        checks.check("Si starts a new competition from zero", True)

        # Alt+X: the goodbye box, then the program ends when it closes.
        run(["xdotool", "key", "alt+x"], env)
        box = desktop.window("^Data ", timeout=30, visible=False)
        if args.shots:
            screen.grab(shot("goodbye.png"))
        checks.check("goodbye box is up while the program runs", program.poll() is None)
        desktop.find(program).vital = False  # from here on it is meant to end
        run(["xdotool", "windowactivate", "--sync", box], env) if args.wm else None
        desktop.keyboard_on(box)
        run(["xdotool", "key", "Return"], env)
        code = program.wait(timeout=30)
        checks.check("program ends when the goodbye box closes", code == 0, f"exit code {code}")
        if code != 0:  # a sanitizer's report, say
            print(desktop.output(program), file=sys.stderr)
    except (AssertionError, subprocess.SubprocessError) as error:
        checks.broke_off(error, desktop)
    finally:
        if desktop:
            desktop.close()
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
