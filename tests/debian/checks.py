#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""The checks Debian runs on a package, on chroots made for them (scripts/debian-checks makes them):
lintian on the source package; a build in the clean build chroot as an ordinary user, as Debian's
builders do, and lintian on its package; blhc on that build's log; a second build at another time and
path that must give the same .deb files bit for bit; piuparts (install and purge in a clean chroot
from the minbase tarball); and the autopkgtest of debian/tests, run by autopkgtest in the test chroot.
Everything runs side by side where it can; each check's log is kept in WORK and printed, indented,
when it fails. Ends whatever it started, however it ends. Needs root.

usage: checks.py --work DIR --dsc DSC --builder DIR --build-user ID --minbase TGZ --tester DIR
                 --codename NAME --mirror URI [--jobs N] [--started EPOCH]
"""

import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FIRST, SECOND = "/build/first/x", "/build/second-build/at-another-path"


class Checks:
    """The verdicts, each stamped with the seconds since the run started."""

    def __init__(self, started):
        self.started, self.failed = started, False

    def say(self, text):
        print(f"{int(time.time() - self.started):4d} s  {text}", flush=True)

    def check(self, ok, name, log=None):
        if ok:
            self.say(f"ok   {name}")
            return
        self.say(f"FAIL {name} (log below)")
        with open(log, errors="replace") as f:
            print("".join("     " + line for line in f), end="", flush=True)
        self.failed = True


class Jobs:
    """The commands started here, each writing to its log; those still running are ended on close."""

    def __init__(self, work):
        self.work, self.running = work, []

    def start(self, name, argv, **popen):
        with open(self.log(name), "wb") as out:
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                       **popen)
        self.running.append(process)
        return process

    def log(self, name):
        return os.path.join(self.work, f"{name}.log")

    def close(self):
        for process in self.running:
            if process.poll() is None:
                process.terminate()
        for process in self.running:
            process.wait()


def lintian(jobs, name, *files):
    """Lintian as nobody, as it asks to, on files all may read; errors and warnings fail, overrides say
    why. From /, which nobody may enter: the checkout's folder may be one only its owner can (a home)."""
    for path in (*files, os.path.dirname(files[0])):
        subprocess.run(["chmod", "-R", "a+rX", path], check=True)
    return jobs.start(name, ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "lintian",
                             "--fail-on", "error,warning", "--display-info", *files],
                      cwd="/", env=dict(os.environ, HOME="/nonexistent"))


def build(jobs, name, args, package, directory, zone, before="true"):
    """Unpacks the source package in directory and builds it there as the build user, after the shell
    command before. The log starts with the environment, as a build daemon's does: blhc reads the
    number of parallel jobs from it to pair the build's progress lines with their commands."""
    dsc = os.path.basename(args.dsc)
    script = (f"env | sort && cd '{directory}' && dpkg-source -x '{dsc}' {package} && cd {package} && "
              f"{before} && dpkg-buildpackage -us -uc -b")
    user = f"{args.build_user}:{args.build_user}"
    return jobs.start(name, ["chroot", f"--userspec={user}", args.builder, "/usr/bin/env", "-i",
                             "PATH=/usr/bin:/bin", "HOME=/nonexistent", "LC_ALL=C.UTF-8",
                             f"DEB_BUILD_OPTIONS=parallel={args.jobs}", f"TZ={zone}",
                             "sh", "-c", script])


def last_line(path, prefix, anywhere=False):
    """The text from prefix on of the last line that holds it (or starts with it), or ''."""
    try:
        with open(path, errors="replace") as f:
            found = [line[line.index(prefix):].rstrip("\n") for line in f
                     if (prefix in line if anywhere else line.startswith(prefix))]
    except OSError:
        return ""
    return found[-1] if found else ""


def check_reproducible(checks, jobs, args, debs):
    """The second build's .deb files must be those of the first, bit for bit."""
    differ = [os.path.basename(deb) for deb in debs
              if subprocess.run(["cmp", "-s", deb, os.path.join(args.builder + SECOND, os.path.basename(deb))]).returncode]
    if not differ:
        checks.check(True, f"reproducible: {len(debs)} .deb files bit-identical from two builds")
        return
    with open(jobs.log("differ"), "w") as out:
        for name in differ:
            if shutil.which("diffoscope"):
                out.flush()
                subprocess.run(["diffoscope", os.path.join(args.builder + FIRST, name),
                                os.path.join(args.builder + SECOND, name)], stdout=out, stderr=subprocess.STDOUT)
            else:
                out.write(f"{name} differs (install diffoscope to see where)\n")
    checks.check(False, f"reproducible: {' '.join(differ)} differ between the builds", jobs.log("differ"))


def run(args, checks, jobs):
    output = lambda *argv: subprocess.run(argv, check=True, capture_output=True, text=True, cwd=ROOT).stdout.strip()
    version = output("dpkg-parsechangelog", "-l", "debian/changelog", "-S", "Version")
    package = f"contavel-{version.rsplit('-', 1)[0]}"
    arch = output("dpkg-architecture", "-qDEB_HOST_ARCH")

    os.chmod(args.work, 0o755)  # for lintian, which runs as nobody
    lintian_source = lintian(jobs, "lintian-source", args.dsc)
    first = build(jobs, "build", args, package, FIRST, "UTC")
    if first.wait() != 0:
        checks.check(False, "clean-chroot build", jobs.log("build"))
        return
    checks.check(True, "clean-chroot build")
    built = sorted(glob.glob(os.path.join(args.builder + FIRST, "*.deb")))
    os.makedirs(os.path.join(args.work, "debs"), exist_ok=True)
    for deb in built:
        shutil.copy(deb, os.path.join(args.work, "debs"))
    deb = os.path.join(args.work, "debs", f"contavel_{version}_{arch}.deb")

    # What needs the first build runs side by side from here.
    lintian_binary = lintian(jobs, "lintian-binary", deb)
    blhc = jobs.start("blhc", ["blhc", "--all", "--debian", jobs.log("build")])
    # Another clock, time zone and path, and every source file touched at the time of the build.
    second = build(jobs, "build2", args, package, SECOND, "Asia/Kolkata", "find . -exec touch {} +")
    piuparts = subprocess.Popen(["piuparts", f"--basetgz={args.minbase}", f"--distribution={args.codename}",
                                 f"--mirror={args.mirror}", "--keep-sources-list", "--no-upgrade-test",
                                 f"--tmpdir={args.work}", f"--log-file={jobs.log('piuparts')}", deb],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    jobs.running.append(piuparts)
    results = os.path.join(args.work, "autopkgtest")
    autopkgtest = jobs.start("autopkgtest", ["autopkgtest", f"--output-dir={results}", deb, args.dsc, "--",
                                             "chroot", args.tester])

    checks.check(lintian_source.wait() == 0, "lintian on the source package", jobs.log("lintian-source"))
    checks.check(lintian_binary.wait() == 0, "lintian on the binary package", jobs.log("lintian-binary"))
    # blhc prints nothing when every compiler and linker line carries the hardening flags.
    if blhc.wait() == 0 and os.path.getsize(jobs.log("blhc")) == 0:
        checks.check(True, "blhc: every build line hardened")
    else:
        checks.check(False, "blhc", jobs.log("blhc"))
    if second.wait() == 0:
        check_reproducible(checks, jobs, args, built)
    else:
        checks.check(False, "second build", jobs.log("build2"))
    if piuparts.wait() == 0:
        checks.check(True, f"piuparts: {last_line(jobs.log('piuparts'), 'PASS: ', anywhere=True)}")
    else:
        checks.check(False, "piuparts", jobs.log("piuparts"))
    if autopkgtest.wait() == 0:
        checks.check(True, f"autopkgtest: {last_line(os.path.join(results, 'summary'), 'plays ')}")
    else:
        checks.check(False, "autopkgtest", jobs.log("autopkgtest"))


def main():
    parser = argparse.ArgumentParser()
    for option in ("work", "dsc", "builder", "build-user", "minbase", "tester", "codename", "mirror"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--started", type=float, default=time.time())
    parser.add_argument("--jobs", default=os.cpu_count())
    args = parser.parse_args()
    # Ended from outside, it still ends what it started.
    for ending in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, lambda number, _: sys.exit(128 + number))
    checks = Checks(args.started)
    jobs = Jobs(args.work)
    try:
        run(args, checks, jobs)
    finally:
        jobs.close()
    checks.say("every Debian check passed" if not checks.failed else "some Debian checks failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
