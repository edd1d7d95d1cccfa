#!/usr/bin/env python3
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
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play import Checks, Screen, is_gradient, locate_drill, run, wait_for  # noqa: E402

SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:")
TITLE = "^Contavel - "


class Desktop:
    """A fresh Xvfb display, openbox on it on request, and the program."""

    def __init__(self, program):
        self.program_path = program
        self.server_log = tempfile.TemporaryFile()
        # Once, with many servers coming and going side by side under ctest, the program could not
        # connect to a server that had just given its number: a server that does not answer is
        # replaced before the program meets it.
        for _ in range(3):
            display = self.start_server()
            if subprocess.run(["xprop", "-root"], env=dict(os.environ, DISPLAY=display),
                              capture_output=True).returncode == 0:
                break
            self.xvfb.terminate()
            self.xvfb.wait()
        else:
            raise AssertionError("no X server answered")
        runtime = tempfile.mkdtemp()  # a login session's own runtime directory, 0700
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        for name in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.wm = None
        self.program = None
        self.output = tempfile.TemporaryFile()
        self.screen = Screen(display)

    def start_server(self):
        """Starts Xvfb on a free display and returns its name."""
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
                                      "-nolisten", "tcp"], pass_fds=[write_fd], stderr=self.server_log)
        os.close(write_fd)
        # The server writes the number and the newline apiece, and dies if the pipe is gone between.
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        return ":" + number.decode().strip()

    def start_wm(self):
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: "_NET_CLIENT_LIST(WINDOW)" in self.xprop("-root", "_NET_CLIENT_LIST"),
                 timeout=60)

    def kill_wm(self):
        self.wm.send_signal(signal.SIGKILL)  # as a crash would
        self.wm.wait()
        self.wm = None

    def xprop(self, *args):
        return subprocess.run(["xprop", *args], env=self.env, capture_output=True, text=True).stdout

    def start(self, env=None):
        self.program = subprocess.Popen([self.program_path], env=env or self.env, stdout=self.output,
                                        stderr=subprocess.STDOUT)

    def launch(self):
        """Starts the program and waits until its first exercise is on screen."""
        self.start()
        return self.drill()

    def window(self):
        return run(["xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE], self.env,
                   timeout=20).split()[0]

    def drill(self):
        """The drill as it shows now, found by its message panel."""
        return locate_drill(self.screen)

    def xdotool(self, *args):
        return run(["xdotool", *args], self.env, timeout=20)

    def keyboard_on(self, window):
        """Waits until the window has the X keyboard focus: keys sent before that are lost."""
        wait_for("the keyboard on the window", lambda: subprocess.run(
            ["xdotool", "getwindowfocus"], env=self.env, capture_output=True, text=True).stdout.strip() == window,
            timeout=10)

    def kill_server(self):
        self.xvfb.terminate()
        self.xvfb.wait()

    def finish(self, timeout=20):
        """The program's exit status (negative: killed by that signal) and what it printed."""
        try:
            code = self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()
            code = "still running"
        self.output.seek(0)
        return code, self.output.read().decode(errors="replace")

    def close(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        for p in (self.wm, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                p.wait()


def by_signal(number):
    def act(desktop):
        desktop.launch()
        desktop.program.send_signal(number)
    return act


def signal_during_goodbye(desktop):
    desktop.launch()
    desktop.xdotool("key", "alt+x")
    desktop.xdotool("search", "--sync", "--name", "^Data ")
    desktop.program.send_signal(signal.SIGTERM)


def destroyed_from_outside(desktop):
    desktop.launch()
    desktop.xdotool("windowclose", desktop.window())


def closed_by_window_manager(desktop):
    desktop.launch()
    desktop.xdotool("windowactivate", "--sync", desktop.window())
    desktop.xdotool("key", "alt+F4")  # openbox asks the window to close


def server_gone(desktop):
    desktop.launch()
    desktop.kill_server()


def no_display(desktop):
    env = dict(desktop.env)
    env.pop("DISPLAY")
    desktop.start(env)


def answer_wrong(desktop, checks, when):
    """Types a wrong answer and Enter, and checks the window heard it: the red verdict shows."""
    drill = desktop.drill().look()
    checks.check(f"{when}: a new exercise is waiting", is_gradient(drill.background()), drill.background())
    wrong = str((drill.number() + 1) % 10000)
    desktop.xdotool("type", "--delay", "60", wrong)
    desktop.xdotool("key", "Return")
    try:
        wait_for("a red verdict", lambda: drill.look().verdict_pixels((255, 0, 0)) > 20, timeout=5)
        checks.check(f"{when}: the keys reach the answer box", True)
    except AssertionError as error:
        checks.check(f"{when}: the keys reach the answer box", False, str(error))


def window_manager_dies_and_returns(desktop, checks):
    desktop.launch()
    window = desktop.window()
    # Over the title bar, which goes with the window manager: the keys cannot follow the pointer.
    desktop.xdotool("mousemove", "640", "5")
    desktop.kill_wm()
    try:
        desktop.keyboard_on(window)  # the program takes it itself
        checks.check("window manager gone: the window takes the keyboard", True)
    except AssertionError as error:
        checks.check("window manager gone: the window takes the keyboard", False, str(error))
    answer_wrong(desktop, checks, "window manager gone")
    desktop.start_wm()
    wait_for("the window managed again", lambda: "0x%x" % int(window) in desktop.xprop("-root", "_NET_CLIENT_LIST"))
    desktop.keyboard_on(window)  # the window manager gives it back
    desktop.xdotool("key", "Return")  # the focus is on the new-exercise button
    wait_for("the next exercise", lambda: is_gradient(desktop.drill().look().background()), timeout=5)
    answer_wrong(desktop, checks, "window manager back")
    desktop.xdotool("key", "alt+x")
    box = desktop.xdotool("search", "--sync", "--name", "^Data ").split()[0]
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


def main():
    program = sys.argv[1]
    checks = Checks()
    for name, wm, act, expected in CASES:
        desktop = Desktop(program)
        try:
            if wm:
                desktop.start_wm()
            if act:
                act(desktop)
            else:
                window_manager_dies_and_returns(desktop, checks)
            code, output = desktop.finish()
            checks.check(f"{name}: ends with status {expected}", code == expected, f"status {code}\n{output}")
            report = SANITIZER_REPORT.search(output)
            checks.check(f"{name}: no sanitizer report", not report, output)
        except (AssertionError, subprocess.SubprocessError) as error:
            desktop.server_log.seek(0)
            server = desktop.server_log.read().decode(errors="replace")
            checks.check(f"{name}: played through", False,
                         f"{error}\n{desktop.finish(timeout=1)[1]}\nX server ({desktop.xvfb.poll()}):\n{server}")
        finally:
            desktop.close()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
