#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Ends the real program with SIGTERM, SIGINT and SIGHUP where it is short of address space (it must
still draw and play) and where its X server has stopped answering (its event loop then waits on the
server), and checks the exit status that the README lists within a deadline.

usage: stuck.py PROGRAM [--sanitized]
"""

import os
import resource
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from endings import answer_wrong, fresh_desktop  # noqa: E402
from play import Checks  # noqa: E402

# Near the program's own size: with every thread at the 8 MiB stack of the default stack limit, Qt
# could not start its drawing threads here, and the first paint waited for them for ever.
ADDRESS_SPACE = 112000 * 1024
# The program promises 2 s; a hang never ends. Room for a loaded machine.
DEADLINE = 3.0


def short_of_memory(desktop, checks, name):
    """Starts the program under the address-space limit and plays one round, as far as it can."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))
    desktop.program = desktop.start("program", [desktop.program_path], vital=True, preexec_fn=limit)
    try:
        desktop.drill()
    except AssertionError as error:  # the signal must end it all the same
        checks.check(f"{name}: the abacus on screen", False, str(error))
        return
    answer_wrong(desktop, checks, name)


def main_thread_waits(pid):
    """Whether the program's main thread sleeps on a lock (a reply from the server) and not in its
    event loop's poll; None where the kernel does not say."""
    try:
        with open(f"/proc/{pid}/wchan") as f:
            where = f.read().strip()
    except OSError:
        return None
    return "futex" in where if where not in ("", "0") else None


def server_stopped(desktop, checks, name):
    """Stops the X server once the window is up, and waits until the program waits on it: the
    answer box's cursor blinks, and each blink's paint asks the server for a reply."""
    desktop.launch()
    os.kill(desktop.server.popen.pid, signal.SIGSTOP)  # continued after the check
    if main_thread_waits(desktop.program.pid) is None:
        time.sleep(2)  # a few blinks
        return
    desktop.wait_for("the program waiting on the stopped server",
                     lambda: main_thread_waits(desktop.program.pid), timeout=10)


CASES = [(f"{signal.Signals(number).name} {what}", stuck, number)
         for what, stuck in (("short of address space", short_of_memory), ("with the X server stopped", server_stopped))
         for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]


def main():
    program, sanitized = sys.argv[1], "--sanitized" in sys.argv[2:]
    checks = Checks()
    for name, stuck, number in CASES:
        if sanitized and stuck is short_of_memory:
            print(f"skipped {name}: AddressSanitizer reserves terabytes of address space, past any limit")
            continue
        expected = 128 + number
        desk = fresh_desktop(program, checks, name)
        if not desk:
            continue
        try:
            stuck(desk, checks, name)
            sent = time.monotonic()
            desk.program.send_signal(number)
            code, output = desk.finish(timeout=DEADLINE)
            took = time.monotonic() - sent
            print(f"{name}: status {code} after {took:.2f} s")
            checks.check(f"{name}: ends with status {expected} within {DEADLINE} s", code == expected,
                         f"status {code} after {took:.2f} s\n{output}")
        except (AssertionError, subprocess.SubprocessError) as error:
            desk.finish(timeout=1)
            checks.check(f"{name}: played through", False, f"{error}\n{desk.logs()}")
        finally:
            if stuck is server_stopped:
                os.kill(desk.server.popen.pid, signal.SIGCONT)
            desk.close()
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
