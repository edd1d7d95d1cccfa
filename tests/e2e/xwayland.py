#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""On a Wayland desktop the program runs through XWayland: under weston's headless backend, in an
environment as GNOME sets one up (both sockets, no platform chosen), it shows its window maximized as
an X client, and ends with status 0 on Alt+X and Enter. Stops at the first failure, with every log.

usage: xwayland.py PROGRAM
"""

import os
import re
import signal
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play import Checks  # noqa: E402
from desktop import Desktop, Failure  # noqa: E402  (play puts the driver on the path)

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sanitize", "lsan.supp")


def session_env(desktop):
    """A Wayland session's environment and nothing else: the program chooses its platform itself."""
    return {"PATH": os.environ["PATH"], "HOME": os.environ.get("HOME", "/nonexistent"),
            "XDG_RUNTIME_DIR": desktop.env["XDG_RUNTIME_DIR"], "XDG_SESSION_TYPE": "wayland",
            "WAYLAND_DISPLAY": "contavel-wayland", "DISPLAY": desktop.display,
            "LSAN_OPTIONS": f"suppressions={os.path.realpath(SUPPRESSIONS)}"}


def maximized(desktop, window):
    state = desktop.xprop("-id", window, "_NET_WM_STATE")
    if "MAXIMIZED_VERT" not in state or "MAXIMIZED_HORZ" not in state:
        return False
    info = desktop.run(["xwininfo", "-id", window]).stdout
    width, height = (int(re.search(rf"^\s*{field}: (\d+)", info, re.M)[1]) for field in ("Width", "Height"))
    return width >= 1200 and height >= 700


def play(desktop, program_path, checks):
    program = desktop.start("program", [program_path], env=session_env(desktop), vital=True)
    window = desktop.window("^Contavel - ")
    desktop.wait_for("the window maximized", lambda: maximized(desktop, window))
    checks.check("window shown maximized through XWayland", True)

    desktop.xdotool("key", "alt+x")
    desktop.window("^Data ")
    if program.poll() is not None:
        raise Failure("the program ended before the goodbye box was closed")
    desktop.find(program).vital = False  # it ends from here on
    desktop.xdotool("key", "Return")
    try:
        status = program.wait(timeout=10)
    except Exception:
        raise Failure("the program still runs after the goodbye box") from None
    if status != 0:
        raise Failure(f"the program ended with status {status}")
    checks.check("Alt+X and Enter end the program with status 0", True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    # Ended from outside, it still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    checks = Checks()
    try:
        with Desktop(compositor="weston") as desktop:
            try:
                play(desktop, os.path.abspath(sys.argv[1]), checks)
            except Failure as error:
                raise Failure(f"{error}\n{desktop.logs()}") from None
    except Failure as error:
        why, _, logs = str(error).partition("\n")
        checks.check(why, False)
        print(logs, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
