#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Runs the installed program once on a desktop of its own, from its menu entry's command: prints
its window's WM_CLASS and its exit status after Exit, and writes the files it has mapped while the
goodbye box is up (by then every picture, font and translation of the window has been used).

usage: run_installed.py COMMAND MAPPED_FILE
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "driver"))
from desktop import Desktop, Failure  # noqa: E402


def main():
    command, mapped = sys.argv[1], sys.argv[2]
    with Desktop() as desktop:
        try:
            program = desktop.start("program", command.split(), vital=True)
            window = desktop.window("^Contavel - ")
            wm_class = desktop.xprop("-id", window, "WM_CLASS").partition(" = ")[2].strip()
            desktop.xdotool("key", "alt+x")
            desktop.window("^Data ")
            with open(f"/proc/{program.pid}/maps") as maps, open(mapped, "w") as out:
                paths = {fields[5] for fields in map(str.split, maps) if len(fields) > 5 and fields[5].startswith("/")}
                out.writelines(path + "\n" for path in sorted(paths))
            desktop.find(program).vital = False
            desktop.xdotool("key", "Return")
            status = program.wait(timeout=20)
        except (Failure, OSError) as error:
            print(f"the installed program did not play through: {error}\n{desktop.logs()}", file=sys.stderr)
            return 1
    print(f"wm_class={wm_class}")
    print(f"status={status}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
