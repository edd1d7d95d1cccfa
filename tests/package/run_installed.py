# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Runs the installed program once on a desktop of its own, from its menu entry's command: its
window's WM_CLASS, its exit status after Exit, and the files it has mapped while the goodbye box is up
(by then every picture, font and translation of the window has been used)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "driver"))
from desktop import Desktop, Failure  # noqa: E402


def run_installed(command):
    """Returns (WM_CLASS as xprop gives it, exit status, sorted mapped paths); raises Failure with
    the desktop's logs when the program does not play through."""
    with Desktop() as desktop:
        try:
            program = desktop.start("program", command.split(), vital=True)
            window = desktop.window("^Contavel - ")
            wm_class = desktop.xprop("-id", window, "WM_CLASS").partition(" = ")[2].strip()
            desktop.xdotool("key", "alt+x")
            desktop.window("^Data ")
            with open(f"/proc/{program.pid}/maps") as maps:
                paths = {fields[5] for fields in map(str.split, maps) if len(fields) > 5 and fields[5].startswith("/")}
            desktop.find(program).vital = False
            desktop.xdotool("key", "Return")
            status = program.wait(timeout=20)
        except (Failure, OSError) as error:
            raise Failure(f"the installed program did not play through: {error}\n{desktop.logs()}") from None
    return wm_class, status, sorted(paths)
