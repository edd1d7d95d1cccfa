#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Plays a whole session (answers, a new competition, the goodbye box) with the program and every
process it starts traced by strace, once on a desktop with a session bus and once without, and
checks that none of them creates, changes or removes a file and that none is left running after it.

usage: leaves_nothing.py PROGRAM
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from play import Checks  # noqa: E402

# Every call that can create, change or remove a file system entry, and those that start processes.
TRACED = ("open,openat,openat2,creat,mkdir,mkdirat,mknod,mknodat,link,linkat,symlink,symlinkat,rename,"
          "renameat,renameat2,unlink,unlinkat,rmdir,truncate,chmod,fchmodat,chown,lchown,fchownat,utime,"
          "utimes,utimensat,setxattr,lsetxattr,removexattr,lremovexattr,bind,execve,clone,clone3,fork,vfork")
OPENS = {"open", "openat", "openat2", "creat"}
WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND")
CALL = re.compile(r"^(\w+)\((.*)\)\s+= (-?\d+|\?)(?: (E\w+))?")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
# Kernel and device files are not storage.
NOT_STORAGE = ("/dev/", "/proc/", "/sys/")


def font_cache(path, home):
    # The one third-party exception: fontconfig refreshes its cache under the home directory when the
    # system's cache of a font folder is out of date. Debian keeps that cache up to date.
    return path.startswith(os.path.join(home, ".cache", "fontconfig") + "/")


def storing(line):
    """The path a traced call stores to, or None."""
    match = CALL.match(line)
    if not match:
        return None
    name, args, result, _ = match.groups()
    if name in {"execve", "clone", "clone3", "fork", "vfork"}:
        return None
    if not result.isdigit():  # failed: nothing stored
        return None
    if name == "bind":
        socket = re.search(r'sun_path="([^"]*)"', args)  # abstract sockets show as "@..."
        return socket[1] if socket and not socket[1].startswith("@") else None
    if name in OPENS and name != "creat" and not WRITE_FLAGS.search(args):
        return None
    paths = QUOTED.findall(args)
    return paths[0] if paths else "(a file by descriptor)"


def processes(trace_prefix):
    """The processes (not threads) the trace saw: pid -> (the program it ran, whether it ended)."""
    found, threads, children = {}, set(), {}
    for trace in glob.glob(trace_prefix + ".*"):
        pid = int(trace.rsplit(".", 1)[1])
        program, ended = None, False
        with open(trace, errors="replace") as lines:
            for line in lines:
                ended = ended or line.startswith(("+++ exited", "+++ killed"))
                call = CALL.match(line)
                if not call:
                    continue
                if call[1] == "execve" and call[3] == "0":
                    program = program or QUOTED.findall(line)[0]
                elif call[1] in ("clone", "clone3", "fork", "vfork") and call[3].isdigit():
                    if "CLONE_THREAD" in call[2]:
                        threads.add(int(call[3]))
                    else:
                        children.setdefault(pid, []).append(int(call[3]))
        found[pid] = [program, ended]
    # A fork that runs no program of its own is still its parent's program.
    for parent in sorted(children):
        for child in children[parent]:
            if child in found and not found[child][0]:
                found[child][0] = found[parent][0]
    return {pid: tuple(entry) for pid, entry in found.items() if pid not in threads}


def still_ours(pid, program):
    """Whether the pid still runs that program and is no zombie: only then is it ours to end."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            if stat.read().rsplit(")", 1)[1].split()[0] == "Z":
                return False
        return os.path.realpath(os.readlink(f"/proc/{pid}/exe")) == os.path.realpath(program or "")
    except OSError:
        return False


def session(program, with_bus, checks):
    name = "with a session bus" if with_bus else "without a session bus"
    work = tempfile.mkdtemp()
    home = os.path.join(work, "home")
    os.mkdir(home)
    trace_prefix = os.path.join(work, "trace")
    wrapper = os.path.join(work, "contavel")
    with open(wrapper, "w") as script:
        script.write(f'#!/bin/sh\nexec strace -ff -q -s 512 -o "{trace_prefix}" -e trace={TRACED} -- "{program}"\n')
    os.chmod(wrapper, 0o755)

    env = dict(os.environ, HOME=home)
    for variable in ("DBUS_SESSION_BUS_ADDRESS", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"):
        env.pop(variable, None)
    # LeakSanitizer cannot run under a tracer; the sanitizers' other checks still do.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    play = ["/usr/bin/python3", os.path.join(HERE, "play.py"), wrapper]
    if with_bus:
        play = ["dbus-run-session", "--"] + play
    with tempfile.TemporaryFile() as output:
        # In a process group of its own: a process left behind holding the runner's output would
        # keep the runner waiting for ever.
        runner = subprocess.Popen(play, env=env, stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            code = runner.wait(timeout=150)
        except subprocess.TimeoutExpired:
            os.killpg(runner.pid, signal.SIGKILL)
            code = runner.wait()
        output.seek(0)
        checks.check(f"{name}: the session plays through and the program ends", code == 0,
                     output.read().decode(errors="replace"))

    started = processes(trace_prefix)
    checks.check(f"{name}: the program was traced", bool(started))
    # A process whose trace has no end was still running when the tracer stopped.
    left = {pid: program for pid, (program, ended) in started.items() if not ended}
    checks.check(f"{name}: no process of it outlives it", not left, str(left))
    for pid, program in left.items():
        if still_ours(pid, program):
            os.kill(pid, signal.SIGKILL)

    stored, cache = [], []
    for trace in sorted(glob.glob(trace_prefix + ".*")):
        with open(trace, errors="replace") as lines:
            for line in lines:
                path = storing(line)
                if path is None or path.startswith(NOT_STORAGE):
                    continue
                (cache if font_cache(path, home) else stored).append(line.strip())
    checks.check(f"{name}: nothing is created, changed or removed", not stored, "\n".join(stored[:20]))
    if cache:
        print(f"note {name}: fontconfig refreshed its cache:\n  " + "\n  ".join(cache[:5]))
    checks.check(f"{name}: the home directory stays empty", not os.listdir(home) or bool(cache),
                 str(os.listdir(home)))
    shutil.rmtree(work, ignore_errors=True)


def main():
    program = os.path.abspath(sys.argv[1])
    checks = Checks()
    for with_bus in (True, False):
        session(program, with_bus, checks)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
