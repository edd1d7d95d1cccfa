#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""A key storm against the real program through a real X server: seeded random keys, a held Enter,
clicks on the controls and on the menu bar, the message boxes answered with whatever key comes next.
Every program run must end with status 0 and no sanitizer report, and after the storm the drill
must still judge a right answer right.

usage: storm.py PROGRAM [--wm openbox] [--keys N] [--seed S] [--no-menu-check]
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play import NUOVO_ON_MENU_BAR, Screen, Drill, is_gradient, locate_drill, run, shown_number, wait_for  # noqa: E402
from desktop import Desktop  # noqa: E402  (play puts the driver on the path)

KEYS = (["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"] * 3
        + ["a", "z", "Q", "minus", "period", "egrave", "agrave", "ugrave", "Greek_omega", "Cyrillic_zhe"]
        + ["Return"] * 8 + ["KP_Enter", "Tab", "shift+Tab", "space", "space", "BackSpace", "BackSpace",
                            "alt+n", "alt+n", "Escape"])
# Client-area places, in pixels: the answer box, cmdNext, a bead, a label, both menu-bar entries.
# cmdExit is left to the keys that reach it: each exit costs a program start.
CLICKS = [(300, 515), (90, 515), (212, 320), (100, 440), (40, -10), NUOVO_ON_MENU_BAR]
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


class Program:
    def __init__(self, path, desktop):
        self.path, self.desktop, self.env = path, desktop, desktop.env
        self.runs = []

    def start(self):
        process = self.desktop.start(f"program run {len(self.runs)}", [self.path])
        self.runs.append(process)
        # A search can trip over a window that goes away under it (the last run's): look again.
        return wait_for("the program's window", lambda: box(self.env, "^Contavel - "), timeout=30)[0]

    @property
    def process(self):
        return self.runs[-1]

    def reports(self):
        found = []
        for process in self.runs:
            text = self.desktop.output(process)
            if any(r in text for r in SANITIZER_REPORTS) or process.returncode not in (0, None):
                found.append(f"exit status {process.returncode}:\n{text[-4000:]}")
        return found


def try_x(command, env):
    """Runs an X tool whose failure the storm may cause (a window gone under it), with a deadline."""
    try:
        return subprocess.run(command, env=env, capture_output=True, text=True, timeout=20).stdout
    except subprocess.TimeoutExpired:
        return ""


def box(env, title):
    return try_x(["xdotool", "search", "--onlyvisible", "--name", title], env).split()[:1]


def wait_still(screen, timeout=20.0):
    """Waits until the screen stops changing: the program has worked through the keys sent so far."""
    end = time.monotonic() + timeout
    last = screen.grab().data
    while time.monotonic() < end:
        time.sleep(0.5)
        now = screen.grab().data
        if now == last:
            return
        last = now
    raise AssertionError("the screen never came to rest")


def wait_for_window(env):
    """The program's window, looked for a few times: a new competition swaps windows."""
    for _ in range(5):
        if box(env, "^Contavel - "):
            return True
        time.sleep(0.2)
    return False


BOX_TITLES = {"^INIZIARE NUOVA GARA$": "Escape", "^Data ": "Return"}


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # user and system time


def wait_idle(process, timeout=30.0):
    """Waits until the program stops using the processor: it has worked through the keys it was sent,
    which the screen alone cannot tell while a slow build is still busy."""
    end = time.monotonic() + timeout
    last = cpu_ticks(process.pid)
    while time.monotonic() < end:
        time.sleep(0.5)
        now = cpu_ticks(process.pid)
        if now - last <= 1:
            return
        last = now
    raise AssertionError("the program never came to rest")


def settle(env, screen, program, start):
    """Answers the boxes the last keys opened until none comes for a while; returns the drill as it is
    now: the program may have been started again, and keys for the window manager may have moved the
    window or taken its frame away."""
    quiet = 0
    while quiet < 3:
        if program.process.poll() is None:
            wait_idle(program.process)
        wait_still(screen)
        quiet += 1
        # The drill's window in front with the keyboard, wherever the storm left it.
        try_x(["xdotool", "search", "--name", "^Contavel - ", "windowmap", "windowactivate"], env)
        for title, key in BOX_TITLES.items():
            for window in box(env, title):
                quiet = 0
                try_x(["xdotool", "windowactivate", "--sync", window], env)
                run(["xdotool", "key", key], env)
        if not wait_for_window(env) or program.process.poll() is not None:
            program.process.wait(timeout=20)
            if program.process.returncode != 0:
                raise AssertionError(f"the program ended with status {program.process.returncode}")
            start()
            quiet = 0
    return locate_drill(screen)


def play_one_round(env, drill):
    """A new exercise, the number read off the beads and typed, judged right."""
    origin = drill.origin
    run(["xdotool", "key", "Escape", "Escape"], env)
    time.sleep(0.3)
    # A key in the answer box first, so that the gradient can only come from the new exercise.
    run(["xdotool", "mousemove", str(origin[0] + 300), str(origin[1] + 515), "click", "1", "key", "x"], env)
    wait_for("the tint", lambda: not is_gradient(drill.look().background()), timeout=30)
    # A click on cmdNext acts at once, where Alt+N may act a moment later.
    run(["xdotool", "mousemove", str(origin[0] + 90), str(origin[1] + 515), "click", "1"], env)
    wait_for("a new exercise", lambda: is_gradient(drill.look().background()), timeout=30)
    wait_still(drill.screen)
    run(["xdotool", "type", "--delay", "40", str(shown_number(drill))], env)
    run(["xdotool", "key", "Return"], env)
    wait_for("the right verdict", lambda: drill.look().verdict_pixels((255, 255, 0)) > 20, timeout=30)


def menu_keeps_no_keys(env, screen, origin):
    """After the menu bar has had the keyboard, typed keys reach the answer box again."""
    failures = []
    drill = Drill(screen, origin, 1.0)
    bar = [str(origin[0] + 40), str(origin[1] - 10)]
    ways = {
        # Escape leaves the bar navigating; Right and Enter choose "nuovo"; Enter on the box says No.
        "nuovo chosen from the keyboard, then No": [["mousemove", *bar, "click", "1"], ["key", "Escape"],
                                                   ["key", "Right"], ["key", "Return"], ["box"], ["key", "Return"]],
        # The menu opened again from the navigating bar, then closed by a click on the bar.
        "a menu closed by a click on the bar": [["mousemove", *bar, "click", "1"], ["key", "Escape"],
                                                ["key", "Return"], ["mousemove", *bar, "click", "1"]],
    }
    for name, steps in ways.items():
        run(["xdotool", "mousemove", str(origin[0] + 90), str(origin[1] + 515), "click", "1"], env)
        wait_for("a new exercise", lambda: is_gradient(drill.look().background()), timeout=30)
        for step in steps:
            if step == ["box"]:
                window = run(["xdotool", "search", "--sync", "--name", "^INIZIARE NUOVA GARA$"], env,
                             timeout=30).split()[0]
                try_x(["xdotool", "windowactivate", "--sync", window], env)
            else:
                run(["xdotool", *step], env)
            time.sleep(0.3)
        run(["xdotool", "key", "1"], env)
        try:
            wait_for("the key in the answer box", lambda: not is_gradient(drill.look().background()), timeout=30)
            print(f"ok   {name}: the next key reaches the answer box", flush=True)
        except AssertionError:
            failures.append(f"{name}: the next key went nowhere")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", choices=["openbox"])
    parser.add_argument("--keys", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=random.SystemRandom().randrange(1 << 32))
    parser.add_argument("--no-menu-check", action="store_true",
                        help="leave out the menu-bar check that runs before the storm")
    args = parser.parse_args()
    print(f"storm of {args.keys} events, seed {args.seed} (--seed {args.seed} replays it)", flush=True)
    rng = random.Random(args.seed)

    failures = []
    desktop = None
    try:
        desktop = Desktop(wm=args.wm)
        display, env = desktop.display, desktop.env
        program = Program(args.program, desktop)
        screen = Screen(display)

        def start():
            program.start()
            # The screen is large enough for the whole drawing at its own size: one screen pixel per
            # layout pixel, so the layout's places are offsets from the origin.
            return locate_drill(screen).origin

        origin = start()
        if not args.no_menu_check:
            failures += menu_keeps_no_keys(env, screen, origin)
        sent, starts, boxes = 0, 1, 0
        while sent < args.keys:
            command = ["xdotool"]
            for _ in range(40):
                roll = rng.random()
                if roll < 0.01:
                    command += ["keydown", "Return", "sleep", "0.6", "keyup", "Return"]
                elif roll < 0.08:
                    x, y = rng.choice(CLICKS)
                    command += ["mousemove", str(origin[0] + x), str(origin[1] + y), "click", "1"]
                else:
                    command += ["key", "--delay", "4", rng.choice(KEYS)]
                sent += 1
            run(command, env, timeout=60)
            # A box left open takes the next keys; whatever it was, it is answered and play goes on.
            for title in ("^INIZIARE NUOVA GARA$", "^Data "):
                for window in box(env, title):
                    boxes += 1
                    if args.wm:
                        try_x(["xdotool", "windowactivate", "--sync", window], env)
                    try_x(["xdotool", "key", rng.choice(["Return", "Escape", "s"])], env)
            time.sleep(0.05)
            if not wait_for_window(env) or program.process.poll() is not None:
                # No window: the goodbye box was answered and the program is on its way out.
                try:
                    program.process.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    failures.append("the program has no window but goes on running")
                    break
                # The goodbye box was answered: the child starts the program again.
                if program.process.returncode != 0:
                    failures.append(f"the program ended with status {program.process.returncode}")
                    break
                origin = start()
                starts += 1
        print(f"{sent} events sent, {starts} program runs, {boxes} boxes answered afterwards", flush=True)

        if not failures:
            # Still a working drill: a new exercise, the number read off the beads, judged right.
            # Keys sent last may still be on their way and open a box late: then the box is answered
            # (No, or goodbye and a new start) and the round is tried again, three times at most.
            for attempt in range(3):
                drill = settle(env, screen, program, start)
                try:
                    play_one_round(env, drill)
                    break
                except AssertionError as error:
                    # A slow build can still be working off the storm: a late box, a late key.
                    if attempt == 2:
                        raise
                    print(f"last round again: {error}", flush=True)
            run(["xdotool", "key", "alt+x"], env)
            goodbye = run(["xdotool", "search", "--sync", "--name", "^Data "], env, timeout=30).split()[0]
            if args.wm:
                run(["xdotool", "windowactivate", "--sync", goodbye], env)
            run(["xdotool", "key", "Return"], env)
            program.process.wait(timeout=20)
    except (AssertionError, subprocess.SubprocessError) as error:
        failures.append(f"storm stopped: {error}")
        if desktop:
            # The screen as it was, kept in a folder of its own that outlives the desktop.
            shot = os.path.join(tempfile.mkdtemp(prefix="contavel-storm-"), "stopped.png")
            try:
                Screen(desktop.display).grab(shot)
                print(f"screen when it stopped: {shot}", flush=True)
            except (OSError, subprocess.SubprocessError) as grab_error:
                print(f"no screen shot: {grab_error}", flush=True)
    finally:
        if desktop:
            failures += program.reports()
            if failures:
                desktop.failed()
            desktop.close()
    for failure in failures:
        print("FAIL " + failure, flush=True)
    print("storm passed" if not failures else f"storm failed, seed {args.seed}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
