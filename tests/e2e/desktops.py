#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Plays the real program on one of the desktops a school runs, as the driver starts them (a window
manager on Xvfb, or a Wayland compositor whose XWayland the program uses): ten digits typed at once
from the moment the window shows, without a click; the window maximized; a right answer judged
right; the window hidden and brought back with the keys still landing; Alt+X ending with status 0.

usage: desktops.py PROGRAM NAME [--shots DIR]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play import Checks, Screen, is_gradient, locate_drill, shown_number  # noqa: E402
from desktop import COMPOSITORS, Desktop, Failure  # noqa: E402  (play puts the driver on the path)

TITLE = "^Contavel - "
# Typed at once the moment the window shows: more than the answer box shows, so that only editing
# keys can tell how many landed.
BURST = "1234567890"
# Where a desktop's panel shows the window's task button: xfce4-panel's default panel lists the tasks at
# the top, after its applications menu.
PANEL_TASK = {"xfwm4+xfce4-panel": (200, 13)}
# Desktops whose task bar the test has not: the window comes back as their task bar asks for it.
TASK_BAR_ONLY = {"kwin_x11"}
# The desktops' own show-desktop keys, as they come.
SHOW_DESKTOP = {"marco": "ctrl+alt+d"}
# Window managers that refuse to minimize the window (sway, while it has the keyboard): a refusal is
# told by the window still shown a while after the request; every other one must hide it.
REFUSE_MINIMIZE = {"mutter", "gnome-shell", "sway"}
# Desktops whose workspace keys the test cannot press (a compositor hears no X key): the commands
# those keys run, to another workspace and back to the first.
WORKSPACES = {"sway": (["swaymsg", "workspace", "number", "2"], ["swaymsg", "workspace", "number", "1"])}


class Run:
    def __init__(self, desktop, window, checks):
        self.desktop, self.window, self.checks = desktop, window, checks
        self.env = desktop.env

    def keys(self, *keys):
        self.desktop.xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "20", text)

    def state(self):
        return self.desktop.xprop("-id", self.window, "WM_STATE", "_NET_WM_STATE", "_NET_WM_ALLOWED_ACTIONS")

    def focused(self):
        return self.desktop.focus() == self.window

    def client_area(self):
        info = self.desktop.run(["xwininfo", "-id", self.window]).stdout
        return tuple(int(re.search(field + r":\s+(-?\d+)", info)[1])
                     for field in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def shown_by_sway(self):
        """Whether sway shows the window: it stays mapped on a workspace out of sight."""
        def views(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from views(child)
        tree = json.loads(self.desktop.run(["swaymsg", "-r", "-t", "get_tree"]).stdout)
        return any(view.get("window") == int(self.window) and view.get("visible") for view in views(tree))

    def verdict(self, drill, colour):
        self.desktop.wait_for("the verdict", lambda: drill.look().verdict_pixels(colour) > 20, timeout=30)


def hide_and_bring_back(run, name, wayland, how):
    """Hides the window (how: an outside minimize, as a stray click on a panel would, the desktop's
    show-desktop key, or another workspace) and brings it back as the child would: from the panel's
    task button, Alt+Tab where the window manager hears the X keyboard, back to the first workspace,
    and with the activation request a task bar sends where the test has no task bar to click: under a
    compositor (XWayland's test keys reach X clients only), and under kwin_x11, whose Alt+Tab
    restores nothing without the rest of its desktop."""
    desktop, checks = run.desktop, run.checks
    if how == "minimize":
        desktop.xdotool("windowminimize", run.window)
    elif how == "another workspace":
        desktop.run(WORKSPACES[name][0])
    else:
        run.keys(SHOW_DESKTOP[name])
    if how == "another workspace":
        hidden = lambda: not run.shown_by_sway()
    else:  # minimized (a compositing window manager keeps it mapped: muffin), or unmapped
        hidden = lambda: ("window state: Iconic" in run.state()
                          or "IsViewable" not in desktop.run(["xwininfo", "-id", run.window]).stdout)
    if how == "minimize" and name in REFUSE_MINIMIZE:
        time.sleep(1)
        checks.check(f"{how}: refused, it stays shown", not hidden(), run.state())
        return
    desktop.wait_for("the window hidden", hidden, timeout=30)
    try:  # the program hears of it after the task bar does
        desktop.wait_for("the task bar entry", lambda: "SKIP_TASKBAR" not in run.state(), timeout=30)
        checks.check(f"{how}: hidden, it is on the task bar", True)
    except Failure:
        checks.check(f"{how}: hidden, it is on the task bar", False, run.state())
    for attempt in range(3):  # a loaded window manager may miss the first try; the child tries again
        if how == "another workspace":
            desktop.run(WORKSPACES[name][1])
        elif wayland or name in TASK_BAR_ONLY:
            desktop.xdotool("windowactivate", run.window)  # as a task bar asks, from a pager
        elif name in PANEL_TASK:
            desktop.xdotool("mousemove", *map(str, PANEL_TASK[name]), "click", "1")
        else:
            run.keys("alt+Tab")
        try:
            desktop.wait_for("the window back", lambda: not hidden() and run.focused(), timeout=10)
            break
        except Failure:
            if attempt == 2:
                checks.check(f"{how}: brought back as a child would", False, run.state())
                # From the outside, so that the rest is still played.
                desktop.xdotool("windowactivate", run.window)
                desktop.wait_for("the window back", run.focused, timeout=30)
                return
    checks.check(f"{how}: brought back, it has the keyboard", True)


def play(desktop, args, checks, shot):
    wayland = args.name in COMPOSITORS
    if not wayland:
        desktop.start_desktop(args.name)
    program = desktop.start("program", [args.program], vital=True)
    window = desktop.window(TITLE, timeout=30)
    run = Run(desktop, window, checks)
    # The moment it shows: the child starts typing.
    desktop.xdotool("type", "--delay", "12", BURST)

    screen_size = (1280, 800)

    def maximized():
        state = run.state()
        x, y, w, h = run.client_area()
        return ("MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state and w >= 0.95 * screen_size[0]
                and h >= 0.85 * screen_size[1])

    try:
        desktop.wait_for("the window maximized", maximized, timeout=30)
        checks.check("maximized", True)
    except Failure:
        checks.check("maximized", False, f"{run.client_area()} {run.state()}")
    print(f"     client area {run.client_area()}", flush=True)

    # The root of an XWayland server shows nothing: the window itself is grabbed there.
    screen = Screen(desktop.display, window if wayland else "root", desktop.env)
    drill = locate_drill(screen, wait=desktop.wait_for)
    drill.look(shot("burst"))
    number = shown_number(drill, desktop.wait_for)

    # Nine Deletes from the start leave the tenth digit only if all ten landed; the answer typed
    # after it, and one Delete from the start again, leave the answer alone only then.
    run.keys("Home", *["Delete"] * 9, "End")
    run.type(str(number))
    run.keys("Home", "Delete", "Return")
    try:
        run.verdict(drill, (255, 255, 0))
        checks.check("ten digits typed at once from the start landed; the right answer is judged right", True)
    except Failure:
        drill.look(shot("burst-verdict"))
        checks.check("ten digits typed at once from the start landed; the right answer is judged right",
                     False, "no yellow verdict")

    for how in ["minimize", *(["show desktop"] if args.name in SHOW_DESKTOP else []),
                *(["another workspace"] if args.name in WORKSPACES else [])]:
        hide_and_bring_back(run, args.name, wayland, how)

    # Back, the keys land again: Enter for the next exercise, its right answer.
    run.keys("Return")
    desktop.wait_for("the next exercise", lambda: is_gradient(drill.look().background()), timeout=30)
    run.type(str(shown_number(drill, desktop.wait_for)))
    run.keys("Return")
    run.verdict(drill, (255, 255, 0))
    checks.check("after coming back, the next answer is judged right", True)
    drill.look(shot("back"))

    run.keys("alt+x")
    box = desktop.window("^Data ", timeout=30, visible=False)
    desktop.find(program).vital = False  # from here on it is meant to end
    if wayland:
        # A compositor that heard no key (the test's keys reach X clients only) may leave the box it
        # did not see coming without the keyboard (gnome-shell): the child clicks its OK, at its
        # bottom right.
        desktop.wait_for("the goodbye box on screen", lambda: "IsViewable" in desktop.run(
            ["xwininfo", "-id", box]).stdout, timeout=30)
        x, y, w, h = Run(desktop, box, checks).client_area()
        desktop.xdotool("mousemove", str(x + w - 45), str(y + h - 25), "click", "1")
    else:
        desktop.keyboard_on(box)
        run.keys("Return")
    code = program.wait(timeout=30)
    checks.check("Alt+X and Enter end the program with status 0", code == 0, f"exit code {code}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("name")
    parser.add_argument("--shots")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    shot = (lambda n: os.path.join(args.shots, f"{args.name}-{n}.png")) if args.shots else (lambda n: None)
    checks = Checks()
    try:
        with Desktop(compositor=args.name) if args.name in COMPOSITORS else Desktop() as desktop:
            checks.desktop = desktop
            try:
                play(desktop, args, checks, shot)
            except (AssertionError, subprocess.SubprocessError) as error:
                checks.broke_off(error, desktop)
    except Failure as error:  # the compositor did not start
        checks.broke_off(error, None)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
