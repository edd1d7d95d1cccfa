#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""A desktop of the tests' own: an X server, a window manager on it on request, and the programs
started on it. Everything started here is ended by close(), and nothing else is; every wait has a
deadline and notices when what it waits on has died. A run that failed on it (failed() was called,
an exception left its with block, or it could not start) has the logs of the server, the window
manager and the programs printed when it closes.

As a command, runs one command on such a desktop and exits with its status:

A desktop is a window manager on Xvfb (start_wm, start_desktop) or a Wayland compositor whose XWayland
server the programs use instead (Desktop(compositor=NAME)); DESKTOPS and COMPOSITORS name those that
run here.

With screens=2 (--screens 2) the X server has a second screen of the same size, and everything here,
the window manager and the programs included, runs on that one (DISPLAY=:N.1).

usage: desktop.py [--screen WxH] [--screens 1|2] [--wm NAME | --desktop NAME] -- COMMAND [ARG...]
"""

import argparse
import glob
import os
import pwd
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# What a program started here must not inherit from the desktop the tests run on.
FOREIGN = ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
           "QT_AUTO_SCREEN_SCALE_FACTOR", "XAUTHORITY", "SESSION_MANAGER")


# How each desktop's window manager starts on Xvfb beyond its bare name: its command lines (the window
# manager first, a panel after it) and the root window property that shows once it manages windows.
# Each gets a session bus of its own, and settings in memory only.
DESKTOPS = {
    "xfwm4": ([["xfwm4", "--compositor=off"]], "_NET_ACTIVE_WINDOW"),
    "xfwm4+xfce4-panel": ([["xfwm4", "--compositor=off"], ["xfce4-panel"]], "_NET_ACTIVE_WINDOW"),
    "metacity": ([["metacity"]], "_NET_CLIENT_LIST"),
    "marco": ([["marco"]], "_NET_CLIENT_LIST"),
    "muffin": ([["muffin"]], "_NET_CLIENT_LIST"),
    "kwin_x11": ([["kwin_x11"]], "_NET_CLIENT_LIST"),
    "mutter": ([["mutter", "--x11"]], "_NET_CLIENT_LIST"),
}
# Wayland compositors with their XWayland server, headless.
COMPOSITORS = ("gnome-shell", "kwin_wayland", "sway", "weston")
# xfce4-panel asks which panel to start with unless it finds a configuration: the default one.
XFCE_PANEL_DEFAULT = "/etc/xdg/xfce4/panel/default.xml"
# A system bus of the test's own, for the compositor that wants one: anything goes on it.
SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path={path}</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/></policy></busconfig>
"""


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

    def __init__(self, name, popen, log, vital, sweep=False):
        self.name, self.popen, self.log, self.vital = name, popen, log, vital
        # Whether what it started is ended with it even when it outlives it (a compositor's forks).
        self.sweep = sweep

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

    def __init__(self, screen="1280x800", wm=None, env=None, compositor=None, screens=1):
        self.work = tempfile.mkdtemp(prefix="contavel-desktop-")
        os.chmod(self.work, 0o755)  # a compositor that refuses root runs as another user in here
        self.processes = []
        self.wm = None
        self.compositor = compositor
        self.failing = False
        try:
            runtime = os.path.join(self.work, "runtime")
            os.mkdir(runtime, 0o700)  # a login session's own runtime directory
            self.env = dict(os.environ if env is None else env, XDG_RUNTIME_DIR=runtime)
            for name in FOREIGN:
                self.env.pop(name, None)
            if compositor:
                self.display = self.start_compositor(compositor, screen)
            else:
                self.display = self.start_server(screen, screens)
            self.env["DISPLAY"] = self.display
            self.wait_for("the X server to answer", lambda: self.answers())
            if not compositor:
                self.settle_keyboard()
            if wm:
                self.start_wm(wm)
        except BaseException:
            self.failed()
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, kind, *exc):
        if kind:
            self.failed()
        self.close()
        return False

    # The server.

    def start_server(self, screen, screens=1):
        """Starts the server with that many screens of one size; returns the display of its last screen."""
        log = os.path.join(self.work, "xvfb.log")
        read_fd, write_fd = os.pipe()
        sizes = [arg for number in range(screens) for arg in ("-screen", str(number), f"{screen}x24")]
        with open(log, "wb") as out:
            popen = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-noreset", *sizes,
                                      "-nolisten", "tcp"], pass_fds=[write_fd],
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
                    raise Failure("the X server gave no display number")
                number += chunk
        finally:
            os.close(read_fd)
        return ":" + number.decode().strip() + (f".{screens - 1}" if screens > 1 else "")

    def settle_keyboard(self):
        """Sends one key through XTEST while nobody listens. The first such key makes the server
        take the XTEST keyboard's map for the core keyboard and announce a new map; a window manager
        then ungrabs all its key bindings and grabs them again one round trip at a time, and a key
        that comes in between goes to the focused window instead (openbox's Alt+F4 under load).
        Where xdotool is missing (the benchmarks) no key goes to a window manager."""
        if shutil.which("xdotool"):
            self.run(["xdotool", "key", "shift"])

    def answers(self):
        return self.run(["xprop", "-root", "-len", "0", "_NET_SUPPORTED"], check=False).returncode == 0

    def kill_server(self):
        self.end(self.server)

    # Programs.

    def start(self, name, argv, env=None, vital=False, log=True, sweep=False, **popen):
        """Starts argv on this desktop in a session of its own; its output goes to a log of its own
        unless popen says otherwise. With sweep, whatever it started in its session ends with it."""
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
        self.processes.append(Process(name, process, path, vital, sweep))
        return process

    def start_wm(self, name):
        """Starts a window manager with a home of its own (nothing of its lands in the real one) and
        waits until it manages windows: it names itself before it can, its client list shows when it
        can. One that was killed leaves its client list behind: after a restart, wait for what the new
        one does to the windows."""
        home = os.path.join(self.work, "wm-home")
        os.makedirs(home, exist_ok=True)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
        self.wm = self.start(name, [name], env=env, vital=True)
        self.wait_for(f"the window manager {name}",
                      lambda: "_NET_CLIENT_LIST(WINDOW)" in self.xprop("-root", "_NET_CLIENT_LIST"), timeout=60)
        return self.wm

    def desktop_env(self):
        """The environment of a desktop's own programs: a home and a session bus of their own, and
        settings kept in memory."""
        home = os.path.join(self.work, "desktop-home")
        if not os.path.isdir(home):
            os.makedirs(home)
            bus = os.path.join(self.work, "session-bus")
            self.start("session bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                       f"--address=unix:path={bus}"], env=dict(self.env, HOME=home), vital=True,
                       sweep=True)
            self.wait_for("the session bus", lambda: os.path.exists(bus))
            self.bus = f"unix:path={bus}"
        return dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local"),
                    GSETTINGS_BACKEND="memory", DBUS_SESSION_BUS_ADDRESS=self.bus, NO_AT_BRIDGE="1")

    def start_desktop(self, name):
        """Starts a desktop of DESKTOPS (or any other window manager by its bare name) on the X server
        and waits until it manages windows; returns the window manager."""
        if name not in DESKTOPS:
            return self.start_wm(name)
        commands, ready = DESKTOPS[name]
        # An X11 session, as a display manager says: later window managers (muffin 6) refuse to start
        # without knowing.
        env = dict(self.desktop_env(), XDG_SESSION_TYPE="x11")
        if "xfce4-panel" in name:
            channels = os.path.join(env["XDG_CONFIG_HOME"], "xfce4", "xfconf", "xfce-perchannel-xml")
            os.makedirs(channels, exist_ok=True)
            shutil.copy(XFCE_PANEL_DEFAULT, os.path.join(channels, "xfce4-panel.xml"))
        if name == "kwin_x11":
            # Alt+Tab switches without the switcher's picture, which comes with the whole desktop.
            os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
            with open(os.path.join(env["XDG_CONFIG_HOME"], "kwinrc"), "w") as f:
                f.write("[TabBox]\nShowTabBox=false\n")
        self.wm = self.start(commands[0][0], commands[0], env=env, vital=True, sweep=True)
        self.wait_for(f"the window manager {commands[0][0]}",
                      lambda: f"{ready}(" in self.xprop("-root", ready), timeout=60)
        for command in commands[1:]:
            full = self.xprop("-root", "_NET_WORKAREA")
            self.start(command[0], command, env=env, vital=True, sweep=True)
            # A panel is up once the window manager keeps its room free.
            self.wait_for(f"the room of {command[0]}", lambda: self.xprop("-root", "_NET_WORKAREA") != full,
                          timeout=60)
        return self.wm

    # Wayland compositors: the X server is their XWayland.

    def start_compositor(self, name, screen):
        """Starts a headless Wayland compositor with its XWayland server; returns that server's
        display once it is up, and sets XAUTHORITY where it wants one."""
        width, height = screen.split("x")
        env = self.desktop_env()
        env.pop("DISPLAY", None)
        report = os.path.join(self.work, "xwayland-display")
        # A program the compositor starts once its X server is up tells which one it is.
        reporter = ["sh", "-c", f'echo "$DISPLAY $XAUTHORITY" > {report}.new && mv {report}.new {report}']
        if name == "gnome-shell":
            system_bus = os.path.join(self.work, "system-bus")
            config = os.path.join(self.work, "system-bus.conf")
            with open(config, "w") as f:
                f.write(SYSTEM_BUS_CONFIG.format(path=system_bus))
            self.start("system bus", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"],
                       vital=True, sweep=True)
            self.wait_for("the system bus", lambda: os.path.exists(system_bus))
            env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={system_bus}"
            env["XDG_SESSION_TYPE"] = "wayland"
            process = self.start(name, ["gnome-shell", "--headless", "--wayland", "--wayland-display",
                                        "contavel-wayland", "--virtual-monitor", screen], env=env, vital=True, sweep=True)
            self.server = self.find(process)
            display = self.wait_for("the compositor's X server", lambda: self.xwayland_of(process), timeout=60)
            # Its X server takes clients only with the key it writes next to its socket.
            runtime = env["XDG_RUNTIME_DIR"]
            auth = self.wait_for("the X server's key", lambda: [
                os.path.join(runtime, f) for f in os.listdir(runtime) if f.startswith(".mutter-Xwaylandauth.")])
            self.env["XAUTHORITY"] = auth[0]
            # It opens its overview at start, as after a log-in; a desktop with a window on it has it closed.
            self.wait_for("the overview closed", lambda: self.run(
                ["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                 "--method", "org.freedesktop.DBus.Properties.Set", "org.gnome.Shell", "OverviewActive", "<false>"],
                env=env, check=False).returncode == 0, timeout=60)
            self.compositor_env = env
            return display
        if name == "kwin_wayland":
            # The installed binary carries a file capability that this container does not allow.
            binary = os.path.join(self.work, "kwin_wayland")
            shutil.copy("/usr/bin/kwin_wayland", binary)
            # It ends with its session: the reporter stays, in its process group, until the end.
            reporter[2] += " && exec sleep 100000"
            argv = [binary, "--virtual", "--xwayland", "--width", width, "--height", height, "--socket",
                    "contavel-wayland", "--exit-with-session", " ".join(map(shlex.quote, reporter))]
            env["KWIN_COMPOSE"] = "Q"
        elif name == "sway":
            # Its X server takes only its own user's clients: the tests' user too, from its own session.
            reporter[2] = f"xhost +si:localuser:{pwd.getpwuid(os.getuid()).pw_name} >/dev/null && " + reporter[2]
            config = os.path.join(self.work, "sway.conf")
            with open(config, "w") as f:
                f.write(f"xwayland force\noutput * resolution {screen}\n"
                        f"exec {' '.join(map(shlex.quote, reporter))}\n")
            # sway refuses to run as root: there it runs as nobody; in a runtime directory of its own.
            runtime = os.path.join(self.work, "sway-runtime")
            os.mkdir(runtime, 0o700)
            as_nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
            if as_nobody:
                os.chown(runtime, 65534, 65534)
                os.chmod(self.work, 0o777)
            env.update(XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                       WLR_RENDERER="pixman", HOME=runtime)
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            argv = as_nobody + ["sway", "-c", config]
        elif name == "weston":
            return self.start_weston(env, width, height)
        else:
            raise Failure(f"no compositor {name} here; these run: {', '.join(COMPOSITORS)}")
        self.server = self.find(self.start(name, argv, env=env, vital=True, sweep=True))
        display, _, auth = self.wait_for("the compositor's X server",
                                         lambda: os.path.exists(report) and open(report).read().split(),
                                         timeout=60) + ["", ""]
        if auth:
            self.env["XAUTHORITY"] = auth
        if name == "sway":
            # Its command socket, as its session's programs (swaymsg) find it; it is up before its exec.
            self.env["SWAYSOCK"] = glob.glob(os.path.join(env["XDG_RUNTIME_DIR"], "sway-ipc.*.sock"))[0]
        self.compositor_env = env
        return display

    def start_weston(self, env, width, height):
        """weston's headless backend with XWayland, which it names in its log once it listens."""
        # The X servers' socket folder, as any X server makes it: weston's XWayland expects it, and on
        # a fresh machine no other server may have made it yet.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
        process = self.start("weston", ["weston", "--backend=headless-backend.so", "--no-config", "--xwayland",
                                        "--socket=contavel-wayland", f"--width={width}", f"--height={height}",
                                        "--idle-time=0"], env=env, vital=True, sweep=True)
        self.server = self.find(process)
        listening = lambda: re.search(r"xserver listening on display (:\d+)", self.output(process))
        try:
            display = self.wait_for("the compositor's X server", listening, timeout=60)[1]
        except Failure as error:
            raise Failure(f"{error}\n{self.logs()}") from None
        self.compositor_env = env
        return display

    def xwayland_of(self, process):
        match = re.search(r"Using public X11 display (:\d+)", self.output(process))
        return match and match[1]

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
        """The first window whose name matches title, waited for while everything vital runs. The
        desktop's own windows do not count: mutter 48 draws each frame in a window of a helper of its
        own, named as the window it frames, which has neither the window's state nor the keyboard."""
        search = ["xdotool", "search", *(["--onlyvisible"] if visible else []), "--name", title]
        return self.wait_for(f"a window named {title}", lambda: [
            w for w in self.run(search, check=False).stdout.split() if not self.desktops_own(w)][:1],
            timeout=timeout)[0]

    def desktops_own(self, window):
        """Whether the window manager or the compositor, or a helper that it started, made the window."""
        pid = re.search(r"= (\d+)", self.xprop("-id", window, "_NET_WM_PID"))
        desktop = {self.wm.pid} if self.wm else set()
        if self.compositor:
            desktop.add(self.server.popen.pid)
        try:
            return bool(pid) and os.getsid(int(pid[1])) in desktop
        except ProcessLookupError:
            return False

    def focus(self):
        """The window that has the X keyboard focus, by its id as xdotool gives it."""
        return self.run(["xdotool", "getwindowfocus"], check=False).stdout.strip()

    def keyboard_on(self, window, timeout=30):
        """Waits until the window has the X keyboard focus: keys sent before that are lost."""
        self.wait_for("the keyboard on the window", lambda: self.focus() == window, timeout=timeout)
        return window

    def pointer_to(self, x, y):
        """xdotool's words for moving the pointer to x, y on this desktop's screen: by itself it moves
        it on the first screen, whatever the display says."""
        screen = self.display.rpartition(".")[2] if "." in self.display else "0"
        return ["mousemove", "--screen", screen, str(x), str(y)]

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

    def failed(self):
        """Notes that something run on this desktop failed: close() prints every log first."""
        self.failing = True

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
        if process.sweep:
            try:
                os.killpg(popen.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def close(self):
        if self.failing:
            # As the processes are now, before they are ended; once, however many checks failed.
            self.failing = False
            sys.stdout.flush()
            print(self.logs(), file=sys.stderr, flush=True)
        for p in reversed(self.processes):
            self.end(p)
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screen", default="1280x800")
    parser.add_argument("--screens", type=int, choices=[1, 2], default=1)
    parser.add_argument("--wm")
    parser.add_argument("--desktop", help=f"one of {', '.join([*DESKTOPS, *COMPOSITORS])}")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    wayland = args.desktop in COMPOSITORS
    with Desktop(args.screen, args.wm, compositor=args.desktop if wayland else None, screens=args.screens) as desktop:
        if args.desktop and not wayland:
            desktop.start_desktop(args.desktop)
        status = subprocess.run(command, env=desktop.env).returncode
        if status != 0:
            desktop.failed()
    return status


if __name__ == "__main__":
    sys.exit(main())
