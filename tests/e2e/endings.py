#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Ends the real program every way it can end, each on a fresh X server, and checks the exit status
that the README lists, that no signal killed it (no core dump) and that a sanitizer build has nothing
to report. Also lets its window manager die and come back while the child keeps typing.

usage: endings.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play import Checks, Screen, is_gradient, locate_drill, shown_number  # noqa: E402
import desktop  # noqa: E402  (play puts the driver on the path)

SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:")
TITLE = "^Contavel - "


class Desktop(desktop.Desktop):
    """A fresh X server, openbox on it on request, and the program, which may end at any moment."""

    def __init__(self, program):
        super().__init__()
        self.program_path = program
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.program = None
        self.screen = Screen(self.display)

    def start_program(self, env=None):
        # Vital: a wait for the window gives up at once when the program has died.
        self.program = self.start("program", [self.program_path], env=env, vital=True)

    def launch(self):
        """Starts the program and waits until its first exercise is on screen."""
        self.start_program()
        return self.drill()

    def drill(self):
        """The drill as it shows now, found by its message panel."""
        return locate_drill(self.screen, wait=self.wait_for)

    def finish(self, timeout=20):
        """The program's exit status (negative: killed by that signal) and what it printed."""
        if not self.program:
            return "never started", ""
        try:
            code = self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()
            code = "still running"
        return code, self.output(self.program)


def by_signal(number):
    def act(desktop):
        desktop.launch()
        desktop.program.send_signal(number)
    return act


def signal_during_goodbye(desktop):
    desktop.launch()
    desktop.xdotool("key", "alt+x")
    desktop.window("^Data ", visible=False)
    desktop.program.send_signal(signal.SIGTERM)


def destroyed_from_outside(desktop):
    desktop.launch()
    desktop.xdotool("windowclose", desktop.window(TITLE))


def closed_by_window_manager(desktop):
    desktop.launch()
    window = desktop.window(TITLE)
    desktop.xdotool("windowactivate", "--sync", window)
    desktop.keyboard_on(window)  # openbox closes the window that has the keyboard
    desktop.xdotool("key", "alt+F4")  # openbox asks the window to close


def server_gone(desktop):
    desktop.launch()
    desktop.kill_server()


def no_display(desktop):
    env = dict(desktop.env)
    env.pop("DISPLAY")
    desktop.start_program(env)


def answer_wrong(desktop, checks, when):
    """Types a wrong answer and Enter, and checks the window heard it: the red verdict shows."""
    drill = desktop.drill().look()
    checks.check(f"{when}: a new exercise is waiting", is_gradient(drill.background()), drill.background())
    wrong = str((shown_number(drill, desktop.wait_for) + 1) % 10000)
    desktop.xdotool("type", "--delay", "60", wrong)
    desktop.xdotool("key", "Return")
    try:
        desktop.wait_for("a red verdict", lambda: drill.look().verdict_pixels((255, 0, 0)) > 20, timeout=30)
        checks.check(f"{when}: the keys reach the answer box", True)
    except AssertionError as error:
        checks.check(f"{when}: the keys reach the answer box", False, str(error))


def framed(desktop, window):
    """Whether a window manager has put the window in a frame of its own: its parent is not the root."""
    tree = desktop.run(["xwininfo", "-tree", "-id", window], check=False).stdout
    ids = dict(re.findall(r"(Root|Parent) window id: (0x[0-9a-f]+)", tree))
    return len(ids) == 2 and ids["Root"] != ids["Parent"]


def window_manager_dies_and_returns(desktop, checks):
    desktop.launch()
    window = desktop.window(TITLE)
    # Over the title bar, which goes with the window manager: the keys cannot follow the pointer.
    desktop.xdotool("mousemove", "640", "5")
    desktop.kill_wm()
    try:
        desktop.keyboard_on(window)  # the program takes it itself
        checks.check("window manager gone: the window takes the keyboard", True)
    except AssertionError as error:
        checks.check("window manager gone: the window takes the keyboard", False, str(error))
    answer_wrong(desktop, checks, "window manager gone")
    desktop.start_wm("openbox")
    # The dead one's client list is still on the root, and the window still has the keyboard: openbox
    # takes the keyboard first, then frames the window, then gives the keyboard back. A key sent
    # before that is lost.
    desktop.wait_for("the window framed again", lambda: framed(desktop, window))
    desktop.keyboard_on(window)
    desktop.xdotool("key", "Return")  # the focus is on the new-exercise button
    desktop.wait_for("the next exercise", lambda: is_gradient(desktop.drill().look().background()), timeout=30)
    answer_wrong(desktop, checks, "window manager back")
    desktop.xdotool("key", "alt+x")
    box = desktop.window("^Data ", visible=False)
    desktop.xdotool("windowactivate", "--sync", box)
    desktop.keyboard_on(box)
    desktop.xdotool("key", "Return")


# name, window manager, what happens, documented exit status
CASES = [
    ("SIGTERM", False, by_signal(signal.SIGTERM), 128 + signal.SIGTERM),
    ("SIGINT", False, by_signal(signal.SIGINT), 128 + signal.SIGINT),
    ("SIGHUP", True, by_signal(signal.SIGHUP), 128 + signal.SIGHUP),
    ("SIGTERM while the goodbye box is up", True, signal_during_goodbye, 128 + signal.SIGTERM),
    ("window destroyed from outside", False, destroyed_from_outside, 0),
    ("window destroyed from outside, under a window manager", True, destroyed_from_outside, 0),
    ("window closed by the window manager", True, closed_by_window_manager, 0),
    ("X server gone", False, server_gone, 1),
    ("no display to open", False, no_display, 1),
    ("window manager dies and comes back", True, None, 0),
]


def fresh_desktop(program, checks, name):
    """A desktop of its own for one case, or None with the failure checked."""
    try:
        return Desktop(program)
    except AssertionError as error:
        checks.check(f"{name}: a desktop to play on", False, str(error))
        return None


def main():
    program = sys.argv[1]
    checks = Checks()
    for name, wm, act, expected in CASES:
        desk = fresh_desktop(program, checks, name)
        if not desk:
            continue
        checks.desktop = desk  # a failed check prints its logs when it closes
        try:
            if wm:
                desk.start_wm("openbox")
            if act:
                act(desk)
            else:
                window_manager_dies_and_returns(desk, checks)
            code, output = desk.finish()
            checks.check(f"{name}: ends with status {expected}", code == expected, f"status {code}")
            report = SANITIZER_REPORT.search(output)
            checks.check(f"{name}: no sanitizer report", not report, output)
        except (AssertionError, subprocess.SubprocessError) as error:
            desk.finish(timeout=1)
            checks.check(f"{name}: played through", False, str(error))
        finally:
            desk.close()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
