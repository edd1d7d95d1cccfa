#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Installs the package machine-wide and tests the installed program as a desktop starts it: the
command from its menu entry plays the drill on a virtual X server (bare and under openbox), the window
carries the entry's WM_CLASS, the icon theme has the icon at every size, every file the running
program maps comes from the package's own dependencies, and purging leaves nothing behind. A copy
installed before is purged first; the package is purged however the run ends. Uses sudo unless root.

usage: installed.py DEB
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing left in the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from play import Checks  # noqa: E402
from run_installed import run_installed  # noqa: E402
from desktop import Failure  # noqa: E402  (play puts the driver on the path)

ROOT = os.path.realpath(os.path.join(here, "..", ".."))
ID = "org.contavel.Contavel"
ENTRY = f"/usr/share/applications/{ID}.desktop"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
HICOLOR = "/usr/share/icons/hicolor"
SUDO = [] if os.geteuid() == 0 else ["sudo"]
APT = [*SUDO, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=900"]
# Mapped files that belong to no package: devices, shared memory, temporary files, and the caches
# that triggers and tools generate.
UNOWNED = re.compile(r"^(/dev/|/memfd:|/SYSV|/tmp/|/var/cache/)|/icon-theme\.cache$|^/usr/lib/locale/locale-archive$")


class Broken(Exception):
    """A step the checks cannot go on without; its output is printed."""


def output(*argv, check=False):
    done = subprocess.run(argv, capture_output=True, text=True)
    if check and done.returncode != 0:
        raise Broken(done.stdout + done.stderr)
    return done.stdout if done.returncode == 0 else None


def installed():
    return "installed" in (output("dpkg-query", "-W", "-f=${Status}", "contavel") or "")


def install(deb):
    # A copy left by an earlier run of the same version would keep apt from installing this build.
    if installed():
        output(*APT, "purge", "contavel", check=True)
    output(*APT, "install", deb, check=True)
    return output("dpkg-query", "-L", "contavel", check=True).splitlines()


def entry_key(key):
    """The first value of key in the entry's [Desktop Entry] group."""
    group = None
    with open(ENTRY) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and line.startswith(key + "="):
                return line[len(key) + 1:]
    return ""


def check_entry(checks):
    """The menu entry as a desktop reads it: Exec without field codes, its icon. Returns the command."""
    if not os.path.isfile(ENTRY):
        raise Broken(f"FAIL no menu entry {ENTRY}")
    command = re.sub(r" *%[fFuUdDnNickvm]", "", entry_key("Exec"))
    program = shutil.which(command.split(" ")[0]) or ""
    checks.check(f"Exec={command} starts the installed program", program == "/usr/bin/contavel", program)
    return command


def check_metainfo(checks, deb, work):
    """The metainfo's launchable, icon and files as a software centre reads them from the package."""
    tree = os.path.join(work, "tree")
    os.mkdir(tree)
    output("dpkg-deb", "-x", deb, tree, check=True)
    validation = subprocess.run([os.path.join(ROOT, "tests", "data", "check-metainfo"), "--tree", tree],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    checks.check("the package's metainfo, menu entry and icons validate together", validation.returncode == 0,
                 validation.stdout.rstrip("\n"))
    checks.check(f"the menu entry names the icon {ID}", entry_key("Icon") == ID, entry_key("Icon"))


def check_icons(checks):
    """The icon at every size, in directories the hicolor theme's index names."""
    try:
        with open(os.path.join(HICOLOR, "index.theme")) as f:
            listed = next((line.rstrip("\n")[len("Directories="):].split(",") for line in f
                           if line.startswith("Directories=")), [])
    except OSError:
        listed = []
    for size in (*ICON_SIZES, "scalable"):
        folder, name = ("scalable/apps", f"{ID}.svg") if size == "scalable" else (f"{size}x{size}/apps", f"{ID}.png")
        path = os.path.join(HICOLOR, folder, name)
        ok = os.path.isfile(path) and folder in listed
        if ok and size != "scalable":
            ok = output("identify", "-format", "%wx%h", path) == f"{size}x{size}"
        checks.check(f"icon {folder}/{name}", ok)


def dependency_closure():
    """The packages contavel depends on, directly or through its dependencies, and the essential ones."""
    names = set()
    tree = output("apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
                  "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", "contavel") or ""
    for line in tree.splitlines():
        match = re.match(r"^ *\|?[A-Za-z]*: <?([^ >]*)>?$", line) or re.match(r"^([^ ]+)$", line)
        if match:
            names.add(match[1])
    for line in (output("dpkg-query", "-W", "-f=${Package} ${Essential}\n") or "").splitlines():
        package, _, essential = line.partition(" ")
        if essential == "yes":
            names.add(package)
    return {name.split(":")[0] for name in names}


def owner(path):
    """The package dpkg says the path belongs to (without architecture), or an empty string."""
    said = output("dpkg-query", "-S", path)
    if said is None and path.startswith("/usr/"):
        said = output("dpkg-query", "-S", path[len("/usr"):])
    return (said or "").rstrip("\n").split(": ")[0].split(":")[0]


def check_run(checks, command, work):
    """One run on a desktop of its own: WM_CLASS, the files it maps, and a clean exit through Exit."""
    wm_class = entry_key("StartupWMClass")
    try:
        got_class, status, mapped = run_installed(command)
    except Failure as error:
        raise Broken(str(error)) from None
    checks.check(f"WM_CLASS {got_class} matches StartupWMClass={wm_class}",
                 bool(wm_class) and got_class == f'"{wm_class}", "{wm_class}"')
    checks.check("the program ends with status 0 after Exit", status == 0, f"status {status}")
    checks.check("the Italian button texts are loaded", any(path.endswith("/qtbase_it.qm") for path in mapped))

    # Run-time closure: what a clean machine with the package's dependencies has.
    closure = dependency_closure()
    outside = []
    for path in mapped:
        if UNOWNED.search(path) or path.startswith(work + "/"):
            continue
        package = owner(path)
        if package not in closure:
            outside.append(f"{path} ({package or 'no package'})")
    checks.check(f"the {len(mapped)} mapped files all come from the package's dependencies", not outside,
                 " ".join(outside))


def check_play(checks, command):
    """The end-to-end suite against the command from the menu entry."""
    for wm in (None, "openbox"):
        play = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tests", "e2e", "play.py"), command,
                               *(["--wm", wm] if wm else [])], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True)
        if play.returncode != 0:
            print(play.stdout, end="", flush=True)
        checks.check(f"end-to-end run {wm or 'bare'}", play.returncode == 0)


def check_purge(checks, files):
    """Purged, nothing of the package may remain; a directory may stay only for another package."""
    output(*APT, "purge", "contavel", check=True)
    left = []
    for path in files:
        if path == "/." or not os.path.lexists(path):
            continue
        if os.path.isdir(path) and not os.path.islink(path) and output("dpkg-query", "-S", path) is not None:
            continue
        left.append(path)
    checks.check(f"purge leaves none of the {len(files)} paths behind", not left, " ".join(left))
    status = output("dpkg-query", "-W", "-f=${Status}", "contavel") or ""
    checks.check("the package is gone from dpkg's records", not re.search("ok installed|config-files", status))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    deb = os.path.abspath(sys.argv[1])
    # Ended from outside, it still purges what it installed.
    for ending in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, lambda number, _: sys.exit(128 + number))
    checks = Checks()
    work = tempfile.mkdtemp(prefix="contavel-50.")
    try:
        files = install(deb)
        command = check_entry(checks)
        check_metainfo(checks, deb, work)
        check_icons(checks)
        check_run(checks, command, work)
        check_play(checks, command)
        check_purge(checks, files)
    except Broken as error:
        print(str(error).rstrip("\n"), flush=True)
        return 1
    finally:
        if installed():
            output(*APT, "purge", "contavel")
        shutil.rmtree(work, ignore_errors=True)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
