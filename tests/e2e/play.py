#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Plays the drill as a child would, through a real X server: reads the number off the beads on
screen, types it, and checks what the window shows. Runs on a bare Xvfb display (no window manager)
or under openbox.

usage: play.py PROGRAM [--wm openbox] [--shots DIR]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

# Places on the client area, in pixels, as the window lays them out.
PANEL_INSIDE = (185, 337)          # first cyan pixel inside the message panel's border
FREE_SPOT = (10, 100)              # nothing but the window surface here
ROD_X = {"m": 212, "h": 340, "t": 492, "u": 636}
BEAD_COLOUR = {"m": (255, 255, 0), "h": (0, 0, 255), "t": (0, 192, 192), "u": (255, 0, 255)}
MESSAGE_AREA = (368, 344, 750, 384)
NUOVO_ON_MENU_BAR = (130, -10)     # the "nuovo" command sits above the client area's top edge
CYAN = (0, 255, 255)


def bead_y(k):
    return (4440 - 480 * (k - 1)) // 15 + 20


class Screen:
    def __init__(self, display):
        self.display = display

    def grab(self, png=None):
        ppm = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        if png:
            subprocess.run(["convert", "ppm:-", png], input=ppm, check=True)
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
    """The running program and what a child sees of it."""

    def __init__(self, screen, origin):
        self.screen, self.origin = screen, origin

    def look(self, png=None):
        self.picture = self.screen.grab(png)
        return self

    def pixel(self, x, y):
        return self.picture.at(self.origin[0] + x, self.origin[1] + y)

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
        ox, oy = self.origin
        return self.picture.count(colour, (ox + x0, oy + y0, ox + x1, oy + y1))


def run(cmd, env, **kw):
    return subprocess.run(cmd, env=env, check=True, capture_output=True, text=True, **kw).stdout


def wait_for(what, probe, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def is_gradient(rgb):
    return rgb[0] == 180 and rgb[1] == 0


class Checks:
    def __init__(self):
        self.passed, self.failed = 0, 0

    def check(self, name, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + name + (f": {detail}" if detail and not ok else ""), flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", choices=["openbox"])
    parser.add_argument("--shots")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 16).decode().strip()
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=tempfile.mkdtemp())
    env.pop("QT_QPA_PLATFORM", None)
    others = []
    program = None
    checks = Checks()
    try:
        if args.wm:
            others.append(subprocess.Popen([args.wm], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
            # The window manager announces itself before it can manage windows; its client list
            # appears once it can.
            wait_for("the window manager", lambda: "_NET_CLIENT_LIST(WINDOW)" in subprocess.run(
                ["xprop", "-root", "_NET_CLIENT_LIST"], env=env, capture_output=True, text=True).stdout)

        program = subprocess.Popen([args.program], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        window = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Contavel - "], env,
                     timeout=20).split()[0]
        screen = Screen(display)

        def started():
            picture = screen.grab()
            spot = picture.find(CYAN)
            return spot and (spot[0] - PANEL_INSIDE[0], spot[1] - PANEL_INSIDE[1])

        origin = wait_for("the abacus on screen", started)
        drill = Drill(screen, origin)

        def filled():
            geometry = run(["xdotool", "getwindowgeometry", window], env)
            size = geometry.split("Geometry:")[1].split()[0]
            w, h = (int(v) for v in size.split("x"))
            return w >= 1200 and h >= 700 and (w, h)

        size = wait_for("the window to fill the screen", filled, timeout=10)
        checks.check("window fills the screen", bool(size))
        if args.wm:
            state = run(["xprop", "-id", window, "_NET_WM_STATE"], env)
            checks.check("window manager keeps it maximized and out of the task bar",
                         all(s in state for s in ("SKIP_TASKBAR", "MAXIMIZED_VERT", "MAXIMIZED_HORZ")), state)
        shot = (lambda name: os.path.join(args.shots, name)) if args.shots else (lambda name: None)

        # Look 1: a new number on the beads, the gradient behind.
        drill.look(shot("look-1-gradient.png"))
        checks.check("first exercise shows the gradient", is_gradient(drill.background()), drill.background())
        number = drill.number()

        # Look 2: the first key uncovers the start tint.
        text = str(number)
        run(["xdotool", "type", "--delay", "60", text[0]], env)
        wait_for("the tint", lambda: drill.look().background() == (20, 125, 25), timeout=5)
        checks.check("first key shows the start tint", True)
        run(["xdotool", "type", "--delay", "60", text[1:]], env) if len(text) > 1 else None
        drill.look(shot("look-2-tint.png"))

        # Look 3: Enter judges; a right answer says so in yellow.
        run(["xdotool", "key", "Return"], env)
        wait_for("a yellow verdict", lambda: drill.look().verdict_pixels((255, 255, 0)) > 20, timeout=5)
        drill.look(shot("look-3-verdict.png"))
        checks.check("right answer shows the yellow verdict", True)

        # Enter again, now on the new-exercise button: a new number with the gradient.
        run(["xdotool", "key", "Return"], env)
        wait_for("the gradient again", lambda: is_gradient(drill.look().background()), timeout=5)
        checks.check("Enter draws the next exercise", drill.verdict_pixels((255, 255, 0)) == 0)

        # A wrong answer: red verdict.
        wrong = str((drill.number() + 1) % 10000)
        run(["xdotool", "type", "--delay", "60", wrong], env)
        run(["xdotool", "key", "Return"], env)
        wait_for("a red verdict", lambda: drill.look().verdict_pixels((255, 0, 0)) > 20, timeout=5)
        checks.check("wrong answer shows the red verdict", True)
        drill.look(shot("in-play.png"))

        # Alt+N from anywhere: a new exercise at once, so the key typed right after it is its first
        # and clears its gradient; the tint now follows one right and one wrong answer.
        run(["xdotool", "key", "alt+n", "x"], env)
        wait_for("the moved tint", lambda: drill.look().background() == (21, 126, 75), timeout=5)
        checks.check("Alt+N starts a new exercise; the tint follows the score", True)

        # "nuovo" on the menu bar, just above the client area: No keeps everything, Yes starts afresh.
        nuovo = (origin[0] + NUOVO_ON_MENU_BAR[0], origin[1] + NUOVO_ON_MENU_BAR[1])

        def ask_new_competition():
            run(["xdotool", "mousemove", str(nuovo[0]), str(nuovo[1]), "click", "1"], env)
            return run(["xdotool", "search", "--sync", "--name", "^INIZIARE NUOVA GARA$"], env,
                       timeout=10).split()[0]

        ask_new_competition()
        run(["xdotool", "key", "Return"], env)
        time.sleep(0.5)
        checks.check("Enter on the new-competition box answers No", drill.look().background() == (21, 126, 75),
                     drill.background())
        ask_new_competition()
        run(["xdotool", "key", "s"], env)
        wait_for("the new competition's gradient", lambda: is_gradient(drill.look().background()), timeout=10)
        run(["xdotool", "type", "x"], env)
        wait_for("the start tint", lambda: drill.look().background() == (20, 125, 25), timeout=5)
        checks.check("Si starts a new competition from zero", True)

        # Alt+X: the goodbye box, then the program ends when it closes.
        run(["xdotool", "key", "alt+x"], env)
        box = run(["xdotool", "search", "--sync", "--name", "^Data "], env, timeout=10).split()[0]
        if args.shots:
            screen.grab(shot("goodbye.png"))
        checks.check("goodbye box is up while the program runs", program.poll() is None)
        run(["xdotool", "windowactivate", "--sync", box], env) if args.wm else None
        run(["xdotool", "key", "Return"], env)
        code = program.wait(timeout=10)
        checks.check("program ends when the goodbye box closes", code == 0, f"exit code {code}")
    except (AssertionError, subprocess.SubprocessError) as error:
        checks.check("drill played through", False, str(error))
    finally:
        if program and program.poll() is None:
            program.kill()
            print(program.communicate()[0].decode(errors="replace"), file=sys.stderr)
        for p in others + [xvfb]:
            p.terminate()
            p.wait()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
