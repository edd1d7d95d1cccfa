# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""What the assistive-tool runs share: an X server, the session's accessibility bus, the program,
keys typed through the X server, and the number the abacus shows on screen.

Run inside `dbus-run-session`, with Debian's python3 (pyatspi is a Debian package)."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play  # noqa: E402  the end-to-end runner reads the beads off the screen
import desktop  # noqa: E402  (play puts the driver on the path)

from gi.repository import Gio, GLib  # noqa: E402


def wait_for(what, probe, timeout=20.0, pump=None):
    """As the end-to-end runs wait, with pump called before each look (to deliver bus events)."""
    def pumped():
        if pump:
            pump()
        return probe()
    return play.wait_for(what, pumped, timeout)


def name_has_owner(name):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE,
                          2000, None)
    return reply.unpack()[0]


class Desk(desktop.Desktop):
    """An X server with the accessibility bus up; everything started here ends with it."""

    def __init__(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise SystemExit("run me under dbus-run-session")
        super().__init__()
        try:
            self.home = os.path.join(self.work, "home")
            os.mkdir(self.home)
            self.env.update(XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                            XDG_DATA_HOME=os.path.join(self.home, "data"),
                            XDG_CACHE_HOME=os.path.join(self.home, "cache"), HOME=self.home)
            # The tools read these themselves (pyatspi in this process too): set them here.
            os.environ.update({name: self.env[name] for name in
                               ("DISPLAY", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                "XDG_CACHE_HOME", "HOME")})
            os.environ.pop("QT_QPA_PLATFORM", None)
            self.start("accessibility bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       vital=True)
            self.wait_for("the accessibility bus", lambda: name_has_owner("org.a11y.Bus"))
            self.screen = play.Screen(self.display)
        except BaseException:
            # No with block holds it yet: its X server would outlive the run, its logs unseen.
            self.failed()
            self.close()
            raise

    def start(self, name, argv, env=None, **kw):
        return super().start(name, argv, env=dict(self.env, **(env or {})), **kw)

    def start_program(self, program, prefix=()):
        # Qt's bridge to the accessibility bus, on whether or not a tool has asked for it yet.
        self.program = self.start("program", [*prefix, program], env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        return self.program

    def type(self, text):
        if text:
            self.xdotool("type", "--delay", "60", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def abacus(self):
        """The drill as a child sees it: finds the window on screen once it shows the abacus."""
        return play.locate_drill(self.screen, wait=self.wait_for)


def new_exercise_on_screen(drill):
    """Waits for the gradient of a new exercise and returns the number its beads show, once two
    looks in a row agree (a window being mapped or exposed may show half its beads)."""
    last = [None]

    def settled():
        if not play.is_gradient(drill.look().background()):
            return None
        try:
            number = drill.number()
        except AssertionError:
            return None
        same, last[0] = last[0] == number, number
        return same and (number,)
    return wait_for("a new exercise on screen", settled, timeout=30)[0]


def words_of(numlett_words, number):
    return subprocess.run([numlett_words, str(number)], check=True, capture_output=True,
                          text=True, timeout=20).stdout.strip()
