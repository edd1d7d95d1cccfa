#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""A desktop of the tests' own: an X server, a window manager on it on request, and the programs
started on it. Everything started here is ended by close(), and nothing else is; every wait has a
deadline and notices when what it waits on has died; every failure carries the logs of the server,
the window manager and the programs.

As a command, runs one command on such a desktop and exits with its status:

usage: desktop.py [--screen WxH] [--wm NAME] -- COMMAND [ARG...]
"""

import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# What a program started here must not inherit from the desktop the tests run on.
FOREIGN = ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
           "QT_AUTO_SCREEN_SCALE_FACTOR", "XAUTHORITY", "SESSION_MANAGER")


class Failure(AssertionError):
    """A step that did not happen; the message says which, and with what logs."""


def wait_for(what, probe, timeout=20.0, interval=0.1, alive=None):
    """Returns probe()'s first true value, looking every interval seconds for at most timeout
    seconds; alive(), when given, names what died or returns None, and ends the wait early."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        dead = alive() if alive else None
        if dead:
            raise Failure(f"{dead} while waiting for {what}")
        if time.monotonic() >= end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class Process:
    """One process started here, its log, and whether the desktop needs it to go on."""

    def __init__(self, name, popen, log, vital):
        self.name, self.popen, self.log, self.vital = name, popen, log, vital

    def text(self, limit=6000):
        if not self.log:
            return ""
        try:
            with open(self.log, errors="replace") as f:
                text = f.read()
        except OSError:
            return ""
        return text if len(text) <= limit else "...\n" + text[-limit:]


class Desktop:
    """Xvfb with -noreset (a server that resets when its last client leaves drops a client that
    connects meanwhile), optionally a window manager, and programs on it."""

    def __init__(self, screen="1280x800", wm=None, env=None):
        self.work = tempfile.mkdtemp(prefix="contavel-desktop-")
        self.processes = []
        self.wm = None
        try:
            self.display = self.start_server(screen)
            runtime = os.path.join(self.work, "runtime")
            os.mkdir(runtime, 0o700)  # a login session's own runtime directory
            self.env = dict(os.environ if env is None else env, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime)
            for name in FOREIGN:
                self.env.pop(name, None)
            self.wait_for("the X server to answer", lambda: self.answers())
            if wm:
                self.start_wm(wm)
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    # The server.

    def start_server(self, screen):
        log = os.path.join(self.work, "xvfb.log")
        read_fd, write_fd = os.pipe()
        with open(log, "wb") as out:
            popen = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-noreset", "-screen", "0",
                                      f"{screen}x24", "-nolisten", "tcp"], pass_fds=[write_fd],
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        os.close(write_fd)
        self.server = Process("X server", popen, log, vital=True)
        self.processes.append(self.server)
        # The number and the newline come in two writes, and the server dies if the pipe closes
        # between them: read to the newline.
        number, end = b"", time.monotonic() + 30
        try:
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_fd], [], [], max(0.0, end - time.monotonic()))
                chunk = os.read(read_fd, 16) if ready else b""
                if not chunk:
                    raise Failure("the X server gave no display number\n" + self.logs())
                number += chunk
        finally:
            os.close(read_fd)
        return ":" + number.decode().strip()

    def answers(self):
        return self.run(["xprop", "-root", "-len", "0", "_NET_SUPPORTED"], check=False).returncode == 0

    def kill_server(self):
        self.end(self.server)

    # Programs.

    def start(self, name, argv, env=None, vital=False, log=True, **popen):
        """Starts argv on this desktop in a session of its own; its output goes to a log of its own
        unless popen says otherwise."""
        path = os.path.join(self.work, f"{len(self.processes)}-{name.replace(' ', '-')}.log") if log else None
        out = open(path, "wb") if path else None
        popen.setdefault("stdin", subprocess.DEVNULL)
        popen.setdefault("stdout", out or subprocess.DEVNULL)
        popen.setdefault("stderr", subprocess.STDOUT if out else subprocess.DEVNULL)
        try:
            process = subprocess.Popen(argv, env=self.env if env is None else env, start_new_session=True,
                                       **popen)
        finally:
            if out:
                out.close()
        self.processes.append(Process(name, process, path, vital))
        return process

    def start_wm(self, name):
        """Starts a window manager with a home of its own (nothing of its lands in the real one) and
        waits until it manages windows: it names itself before it can, its client list shows when it
        can."""
        home = os.path.join(self.work, "wm-home")
        os.makedirs(home, exist_ok=True)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
        self.wm = self.start(name, [name], env=env, vital=True)
        self.wait_for(f"the window manager {name}",
                      lambda: "_NET_CLIENT_LIST(WINDOW)" in self.xprop("-root", "_NET_CLIENT_LIST"), timeout=60)
        return self.wm

    def kill_wm(self):
        """Kills the window manager as a crash would."""
        process = self.find(self.wm)
        process.vital = False
        process.popen.send_signal(signal.SIGKILL)
        process.popen.wait(timeout=10)
        self.wm = None

    def find(self, popen):
        return next(p for p in self.processes if p.popen is popen)

    def output(self, popen):
        """What a program started here has written so far."""
        return self.find(popen).text(limit=1 << 20)

    # Tools run on the display, each with a deadline.

    def run(self, argv, timeout=20, check=True, env=None, **kw):
        kw.setdefault("capture_output", True)
        kw.setdefault("text", True)
        try:
            return subprocess.run(argv, env=self.env if env is None else env, timeout=timeout, check=check, **kw)
        except subprocess.CalledProcessError as error:
            raise Failure(f"{' '.join(argv)} failed with status {error.returncode}: {error.stderr}") from None
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not finish in {timeout} s") from None

    def xdotool(self, *args, timeout=20):
        return self.run(["xdotool", *args], timeout=timeout).stdout

    def window(self, title, timeout=20, visible=True):
        """The first window whose name matches title, waited for while everything vital runs."""
        search = ["xdotool", "search", *(["--onlyvisible"] if visible else []), "--name", title]
        return self.wait_for(f"a window named {title}",
                             lambda: self.run(search, check=False).stdout.split()[:1], timeout=timeout)[0]

    def xprop(self, *args):
        return self.run(["xprop", *args], check=False).stdout

    def dead(self):
        """The first vital process that has ended, as words, or None."""
        for p in self.processes:
            if p.vital and p.popen.poll() is not None:
                return f"the {p.name} ended with status {p.popen.returncode}"
        return None

    def wait_for(self, what, probe, timeout=20.0, interval=0.1):
        return wait_for(what, probe, timeout, interval, alive=self.dead)

    def logs(self):
        parts = []
        for p in self.processes:
            state = "running" if p.popen.poll() is None else f"status {p.popen.returncode}"
            parts.append(f"--- {p.name} ({' '.join(map(str, p.popen.args))}, {state})\n{p.text()}")
        return "\n".join(parts)

    # The end.

    def end(self, process, timeout=10):
        """Ends one process started here and all it started in its session."""
        popen = process.popen
        process.vital = False
        if popen.poll() is None:
            try:
                os.killpg(popen.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                popen.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                os.killpg(popen.pid, signal.SIGKILL)
                popen.wait()

    def close(self):
        for p in reversed(self.processes):
            self.end(p)
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screen", default="1280x800")
    parser.add_argument("--wm")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    with Desktop(args.screen, args.wm) as desktop:
        status = subprocess.run(command, env=desktop.env).returncode
        if status != 0:
            print(desktop.logs(), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
