#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Runs every benchmark side by side with its reference, in alternating rounds, and prints one table
of min, median and max for both, the ratio of the medians, the target and whether it is met.

usage: run.py BUILD_DIR [--rounds N] [--quick] [--only startup,idle,keys,pinned,inprocess,wine] [--program PATH]
              [--pin CPU] [--windows WINDOWS_BUILD_DIR]

The wine part starts the Windows build (scripts/test-windows makes it in build/windows) under Wine in a
Wine prefix of its own, against the bare window built for Windows, on the same desktop.
"""

import argparse
import json
import os
import platform
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "driver"))
from desktop import Desktop  # noqa: E402


def probe(build, display, program, *options, pin=None, through=()):
    # Pinned, the program runs through taskset, which becomes it: the same process, one core.
    argv = [*through, program]
    if pin is not None:
        argv = ["taskset", "-c", str(pin), *argv]
    command = [os.path.join(build, "bench", "xprobe"), *options, "--", *argv]
    try:
        out = subprocess.run(command, env=display.env, check=True, capture_output=True, text=True, timeout=120).stdout
    except subprocess.SubprocessError as error:
        raise RuntimeError(f"{error}\n{getattr(error, 'stderr', '')}\n{display.logs()}") from None
    figures = {}
    for line in out.splitlines():
        name, value = line.split()
        figures.setdefault(name, []).append(float(value))
    return figures


class Samples:
    """Values of each figure for the program and for its reference."""

    def __init__(self):
        self.values = {}

    def add(self, side, figures):
        for name, values in figures.items():
            self.values.setdefault((side, name), []).extend(values)

    def get(self, side, name):
        return self.values.get((side, name), [])


def alternate(rounds, first, second):
    """Runs first and second once a round, swapping who goes first each round."""
    for i in range(rounds):
        for run in ((first, second) if i % 2 == 0 else (second, first)):
            run()


def desktop(size, pin=None):
    """The driver's X server with openbox; both sides meet the same session bus, or both none (libdbus would
    otherwise start a bus for the reference alone, which the drill declines to do)."""
    display = Desktop(size, wm="openbox")
    if not display.env.get("DBUS_SESSION_BUS_ADDRESS"):
        display.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    if pin is not None:
        for process in (display.server.popen, display.wm):
            os.sched_setaffinity(process.pid, {pin})
    return display


def startup(build, args, samples, size, later_ms):
    display = desktop(size)
    try:
        contavel = args.program
        bare = os.path.join(build, "bench", "bare-window")
        options = ["--later", str(later_ms)] if later_ms else []
        label = os.path.join(build, "bench", "bare-label")
        for program in (contavel, bare, label):  # warm the caches and the session bus
            probe(build, display, program)
        alternate(args.rounds,
                  lambda: samples.add("contavel", prefixed(size, probe(build, display, contavel, *options))),
                  lambda: samples.add("reference", prefixed(size, probe(build, display, bare, *options))))
        # What one line of text costs the bare window: fontconfig, one face, the shaper. The drill
        # against that window, and that window itself in the drill's place against the bare one:
        # the least any window showing text can do.
        if size == "1280x800":
            alternate(args.rounds,
                      lambda: samples.add("contavel", prefixed("label " + size, probe(build, display, contavel))),
                      lambda: samples.add("reference", prefixed("label " + size, probe(build, display, label))))
            alternate(args.rounds,
                      lambda: samples.add("contavel", prefixed("text " + size, probe(build, display, label))),
                      lambda: samples.add("reference", prefixed("text " + size, probe(build, display, bare))))
    finally:
        display.close()


def under_wine(build, args, samples):
    """The Windows program and the bare Windows window, each started through Wine in one prefix."""
    import shutil
    import tempfile
    prefix = tempfile.mkdtemp(prefix="contavel-bench-wine.")
    display = desktop("1280x800")
    try:
        display.env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=")
        subprocess.run(["wineboot", "-i"], env=display.env, check=True, capture_output=True, timeout=120)
        contavel = os.path.join(args.windows, "Contavel", "contavel.exe")
        # The bare window beside the program's own libraries, as the program finds them.
        bare = os.path.join(args.windows, "Contavel", "bare-window.exe")
        shutil.copy(os.path.join(args.windows, "bench", "bare-window.exe"), bare)
        wine = (shutil.which("wine"),)
        for program in (contavel, bare):  # warm the prefix and the caches
            probe(build, display, program, through=wine)
        alternate(args.rounds,
                  lambda: samples.add("contavel", prefixed("wine", probe(build, display, contavel, through=wine))),
                  lambda: samples.add("reference", prefixed("wine", probe(build, display, bare, through=wine))))
    finally:
        display.close()
        subprocess.run(["wineserver", "-k"], env={**os.environ, "WINEPREFIX": prefix}, capture_output=True)
        subprocess.run(["wineserver", "-w"], env={**os.environ, "WINEPREFIX": prefix}, capture_output=True)
        shutil.rmtree(prefix, ignore_errors=True)


def prefixed(prefix, figures):
    return {f"{prefix} {name}": values for name, values in figures.items()}


KEYS = "12RR12RR"  # two exercises: the process's first key, then warm digits, a verdict, a new exercise


def interaction_and_idle(build, args, samples, parts, pin=None):
    display = desktop("1280x800", pin)
    try:
        contavel = args.program
        textbox = os.path.join(build, "bench", "bare-textbox")
        for program in (contavel, textbox):
            probe(build, display, program, pin=pin)
        if "idle" in parts:
            alternate(args.idle_rounds,
                      lambda: samples.add("contavel", probe(build, display, contavel, "--idle", str(args.idle_ms))),
                      lambda: samples.add("reference", probe(build, display, textbox, "--idle", str(args.idle_ms))))
        if not parts & {"keys", "pinned"}:
            return
        prefix = "pinned " if pin is not None else ""
        alternate(args.rounds,
                  lambda: samples.add("contavel", prefixed(prefix + "drill", keys(probe(
                      build, display, contavel, "--keys", KEYS, pin=pin)))),
                  lambda: samples.add("reference", prefixed(prefix + "drill", keys(probe(
                      build, display, textbox, "--keys", KEYS, pin=pin)))))
    finally:
        display.close()


def keys(figures):
    """Each step beside the reference's step of the same kind: the same keys go to both, and the
    reference repaints at each the areas the drill does (bench/bare.cpp)."""
    def get(kind, unit):
        return figures.get(f"key_{kind}_{unit}", [])
    mapped = {}
    for unit in ("ms", "px"):
        mapped[f"first_key_{unit}"] = get("first_key", unit)
        mapped[f"wipe_{unit}"] = get("first_digit", unit)
        mapped[f"later_digit_{unit}"] = get("later_digit", unit)
        mapped[f"verdict_{unit}"] = get("enter", unit)
        mapped[f"new_exercise_{unit}"] = get("enter_again", unit)
    steps = [get(kind, "ms") for kind in ("first_key", "first_digit", "later_digit", "enter", "enter_again")]
    mapped["worst_key_ms"] = [max(v for values in steps for v in values)] if any(steps) else []
    return mapped


def inprocess(build, args, samples):
    repetitions = 1 if args.quick else max(args.rounds, 3)
    command = [os.path.join(build, "bench", "inprocess"), "--benchmark_format=json",
               f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
               f"--benchmark_min_time={0.01 if args.quick else 0.1}"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run(command, env=env, check=True, capture_output=True, text=True, timeout=600).stdout
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        side = "reference" if run["run_name"] == "bareRepaint" else "contavel"
        name = "newExercise" if side == "reference" else run["run_name"]
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[run["time_unit"]]
        samples.add(side, {"gb " + name: [run["real_time"] * scale]})


RATIO = ("ratio", 1.2)  # at most 1.2 times the reference's median
FRAME = ("below", 16.7)  # one frame at 60 Hz, whatever the reference does
NONE = None  # nothing to compare with

# The drill's steps at the keyboard, as keys() names them.
STEPS = [("First key of the process", "first_key"), ("First digit, gradient wiped", "wipe"),
         ("Later digit", "later_digit"), ("Enter, verdict", "verdict"), ("Enter again, new exercise", "new_exercise")]
KEY_ROWS = [row for title, step in STEPS for row in (
    (f"{title}: key to pixels (+)", f"drill {step}_ms", "ms", 1, 2, RATIO),
    (f"{title}: area redrawn (+)", f"drill {step}_px", "kpx", 1e-3, 1, RATIO))]
PINNED_ROWS = [(f"One core: {title} (+)", f"pinned drill {step}_ms", "ms", 1, 2, RATIO) for title, step in STEPS]
PINNED_ROWS.append(("One core: worst key of a round (+)", "pinned drill worst_key_ms", "ms", 1, 2, FRAME))

ROWS = [
    # (heading, figure, unit, scale, decimals, target)
    ("Start-up at 1280 x 800, exec to window mapped", "1280x800 mapped_ms", "ms", 1, 1, RATIO),
    ("Start-up at 1280 x 800, exec to first frame", "1280x800 frame_ms", "ms", 1, 1, RATIO),
    ("Start-up at 1280 x 800, CPU time to first frame", "1280x800 frame_cpu_ms", "ms", 1, 1, RATIO),
    ("Start-up at 1920 x 1080, exec to window mapped", "1920x1080 mapped_ms", "ms", 1, 1, RATIO),
    ("Start-up at 1920 x 1080, exec to first frame", "1920x1080 frame_ms", "ms", 1, 1, RATIO),
    ("Start-up at 1280 x 800, exec to first frame (L)", "label 1280x800 frame_ms", "ms", 1, 1, RATIO),
    ("Peak memory (VmHWM) at first frame, 1280 x 800 (L)", "label 1280x800 hwm_frame_kib", "MiB", 1 / 1024, 1, RATIO),
    ("Text alone (T): exec to window mapped, 1280 x 800", "text 1280x800 mapped_ms", "ms", 1, 1, RATIO),
    ("Text alone (T): exec to first frame, 1280 x 800", "text 1280x800 frame_ms", "ms", 1, 1, RATIO),
    ("Text alone (T): VmHWM at first frame, 1280 x 800", "text 1280x800 hwm_frame_kib", "MiB", 1 / 1024, 1, RATIO),
    ("Peak memory (VmHWM) at first frame, 1280 x 800", "1280x800 hwm_frame_kib", "MiB", 1 / 1024, 1, RATIO),
    ("Peak memory (VmHWM) {later} s later, 1280 x 800", "1280x800 hwm_later_kib", "MiB", 1 / 1024, 1, RATIO),
    ("Peak memory (VmHWM) at first frame, 1920 x 1080", "1920x1080 hwm_frame_kib", "MiB", 1 / 1024, 1, RATIO),
    ("Idle CPU time (*)", "idle_cpu_ms", "ms", 1, 2, RATIO),
    ("Idle wake-ups (*)", "idle_wakeups", "", 1, 0, RATIO),
    ("Under Wine: exec to window mapped, 1280 x 800 (W)", "wine mapped_ms", "ms", 1, 1, RATIO),
    ("Under Wine: exec to first frame, 1280 x 800 (W)", "wine frame_ms", "ms", 1, 1, RATIO),
    *KEY_ROWS,
    *PINNED_ROWS,
    ("In process: new exercise and its repaint (#)", "gb newExercise", "us", 1, 1, RATIO),
    ("In process: numlett over 0-9999", "gb numlettAll", "us", 1, 1, NONE),
    ("In process: one judgement", "gb judgement", "ns", 1000, 1, NONE),
]


def judged(target, mine, ref):
    """The target as printed, and whether the medians meet it."""
    if target is None:
        return "-", "no reference"
    if not mine:
        return "-", "not run"
    kind, limit = target
    if kind == "below":
        return f"<{limit:g} ms", "met" if statistics.median(mine) < limit else "missed"
    if not ref or statistics.median(ref) <= 0:
        return f"<={limit:g}x", "not run"
    return f"<={limit:g}x", "met" if statistics.median(mine) <= limit * statistics.median(ref) else "missed"


def table(samples, args):
    def three(values, scale, decimals):
        if not values:
            return ["-"] * 3
        return [f"{v * scale:.{decimals}f}" for v in (min(values), statistics.median(values), max(values))]

    lines = [["figure", "unit", "ratio", "min", "median", "max", "ref min", "ref median", "ref max", "n",
              "target", "verdict"]]
    for heading, name, unit, scale, decimals, target in ROWS:
        # The Wine rows need the Windows build: they show only when asked for.
        if name.startswith("wine ") and "wine" not in args.parts:
            continue
        mine, ref = samples.get("contavel", name), samples.get("reference", name)
        ratio = "-"
        if mine and ref and statistics.median(ref) > 0:
            ratio = f"{statistics.median(mine) / statistics.median(ref):.2f}"
        lines.append([heading.format(later=args.later_ms // 1000), unit, ratio, *three(mine, scale, decimals),
                      *three(ref, scale, decimals), str(len(mine)), *judged(target, mine, ref)])
    widths = [max(len(line[i]) for line in lines) for i in range(len(lines[0]))]
    out = []
    for k, line in enumerate(lines):
        cells = [line[0].ljust(widths[0]), line[1].ljust(widths[1])]
        cells += [cell.rjust(width) for cell, width in zip(line[2:-1], widths[2:-1])]
        cells.append(line[-1])
        out.append("  ".join(cells))
        if k == 0:
            out.append("-" * len(out[0]))
    print("\n".join(out))
    print()
    print("Reference: a bare Qt Widgets window, maximized;  (*) one focused text box, "
          f"over {args.idle_ms / 1000:g} s untouched;")
    print("(+) the same keys to the window with a text box, a line of text and a button, each step repainting "
          "what the drill's does:")
    print("    a digit that starts an answer the whole window (the drill wipes its gradient), a later digit the box, "
          "the verdict the box,")
    print("    the line and the button, the new exercise the whole window; the first key of each process is a row "
          "of its own;")
    print("(#) the bare window with the text box, the same size, repainted whole, offscreen;", end="  ")
    print("(L) the bare window with one line of text;  (W) the Windows build and the bare window built for Windows, "
          "each started through Wine;")
    print("(T) that window with one line of text measured in the drill's place against the bare window: what any "
          "window showing text pays.")
    print(f"Target: median at most 1.2 times the reference's, or under one 60 Hz frame; one core: cpu {args.pin} "
          "for the X server, openbox and both programs.")
    print(f"A virtual X server (-noreset) with openbox, release build, {args.rounds} alternating rounds "
          f"({args.idle_rounds} for idle); session bus: {session_bus()}; {machine()}")


def session_bus():
    return "shared by both sides" if os.environ.get("DBUS_SESSION_BUS_ADDRESS") else "none for either side"


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            model = next(line.split(":", 1)[1].strip() for line in cpuinfo if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return f"{model}, {os.cpu_count()} CPUs, Linux {platform.release()}, Python {platform.python_version()}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--quick", action="store_true", help="one short round of everything")
    parser.add_argument("--program", help="the drill to measure (default: BUILD_DIR/app/contavel)")
    parser.add_argument("--only", default="startup,idle,keys,pinned,inprocess",
                        help="comma-separated parts to run: startup, idle, keys, pinned, inprocess, wine")
    parser.add_argument("--windows", default="build/windows", help="the Windows build, for the wine part")
    parser.add_argument("--pin", type=int, default=max(os.sched_getaffinity(0)),
                        help="the core of the pinned run (default: the last one this process may use)")
    args = parser.parse_args()
    if args.quick:
        args.rounds = 1
    args.program = args.program or os.path.join(args.build, "app", "contavel")
    args.idle_rounds = 1 if args.quick else max(3, args.rounds // 3)
    args.idle_ms = 1000 if args.quick else 10000
    args.later_ms = 1000 if args.quick else 3000

    parts = args.parts = set(args.only.split(","))
    samples = Samples()
    if "startup" in parts:
        startup(args.build, args, samples, "1280x800", args.later_ms)
        startup(args.build, args, samples, "1920x1080", 0)
    if parts & {"idle", "keys"}:
        interaction_and_idle(args.build, args, samples, parts - {"pinned"})
    if "pinned" in parts:
        interaction_and_idle(args.build, args, samples, {"pinned"}, pin=args.pin)
    if "inprocess" in parts:
        inprocess(args.build, args, samples)
    if "wine" in parts:
        under_wine(args.build, args, samples)
    table(samples, args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
