#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Runs every benchmark side by side with its reference, in alternating rounds, and prints one table
of min, median and max for both and the ratio of the medians.

usage: run.py BUILD_DIR [--rounds N] [--quick] [--only startup,idle,keys,inprocess] [--program PATH]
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


def probe(build, display, program, *options):
    command = [os.path.join(build, "bench", "xprobe"), *options, "--", program]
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


def startup(build, args, samples, size, later_ms):
    display = Desktop(size, wm="openbox")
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
        # What one line of text costs the bare window: fontconfig, one face, the shaper.
        if size == "1280x800":
            alternate(args.rounds,
                      lambda: samples.add("contavel", prefixed("label " + size, probe(build, display, contavel))),
                      lambda: samples.add("reference", prefixed("label " + size, probe(build, display, label))))
    finally:
        display.close()


def prefixed(size, figures):
    return {f"{size} {name}": values for name, values in figures.items()}


def interaction_and_idle(build, args, samples, parts):
    display = Desktop("1280x800", wm="openbox")
    try:
        contavel = args.program
        textbox = os.path.join(build, "bench", "bare-textbox")
        for program in (contavel, textbox):
            probe(build, display, program)
        if "idle" in parts:
            alternate(args.idle_rounds,
                      lambda: samples.add("contavel", probe(build, display, contavel, "--idle", str(args.idle_ms))),
                      lambda: samples.add("reference", probe(build, display, textbox, "--idle", str(args.idle_ms))))
        if "keys" not in parts:
            return
        alternate(args.rounds,
                  lambda: samples.add("contavel", probe(build, display, contavel, "--keys", "12RR12RR")),
                  lambda: samples.add("reference", reference_keys(probe(build, display, textbox, "--keys", "12R12R"))))
    finally:
        display.close()


def reference_keys(figures):
    """The reference's change of the same kind for each of the drill's steps: a digit in the box for
    a later digit and for the verdict, the whole window repainted for the first digit (the gradient
    goes) and for a new exercise."""
    def both(kind, unit):
        return figures.get(f"key_{kind}_{unit}", [])
    mapped = {}
    for unit in ("ms", "px"):
        box = both("first_digit", unit) + both("later_digit", unit)
        whole = both("enter", unit) + both("enter_again", unit)
        mapped.update({f"key_later_digit_{unit}": box, f"key_enter_{unit}": box,
                       f"key_first_digit_{unit}": whole, f"key_enter_again_{unit}": whole})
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
        side = "reference" if run["run_name"] == "plainRepaint" else "contavel"
        name = "newExercise" if side == "reference" else run["run_name"]
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[run["time_unit"]]
        samples.add(side, {"gb " + name: [run["real_time"] * scale]})


ROWS = [
    # (heading, figure, unit, scale, decimals)
    ("Start-up at 1280 x 800, exec to window mapped", "1280x800 mapped_ms", "ms", 1, 1),
    ("Start-up at 1280 x 800, exec to first frame", "1280x800 frame_ms", "ms", 1, 1),
    ("Start-up at 1280 x 800, CPU time to first frame", "1280x800 frame_cpu_ms", "ms", 1, 1),
    ("Start-up at 1920 x 1080, exec to window mapped", "1920x1080 mapped_ms", "ms", 1, 1),
    ("Start-up at 1920 x 1080, exec to first frame", "1920x1080 frame_ms", "ms", 1, 1),
    ("Start-up at 1280 x 800, exec to first frame (L)", "label 1280x800 frame_ms", "ms", 1, 1),
    ("Peak memory (VmHWM) at first frame, 1280 x 800 (L)", "label 1280x800 hwm_frame_kib", "MiB", 1 / 1024, 1),
    ("Peak memory (VmHWM) at first frame, 1280 x 800", "1280x800 hwm_frame_kib", "MiB", 1 / 1024, 1),
    ("Peak memory (VmHWM) {later} s later, 1280 x 800", "1280x800 hwm_later_kib", "MiB", 1 / 1024, 1),
    ("Peak memory (VmHWM) at first frame, 1920 x 1080", "1920x1080 hwm_frame_kib", "MiB", 1 / 1024, 1),
    ("Idle CPU time (*)", "idle_cpu_ms", "ms", 1, 2),
    ("Idle wake-ups (*)", "idle_wakeups", "", 1, 0),
    ("First digit: key to pixels (+)", "key_first_digit_ms", "ms", 1, 2),
    ("First digit: area redrawn (+)", "key_first_digit_px", "kpx", 1e-3, 1),
    ("Later digit: key to pixels (+)", "key_later_digit_ms", "ms", 1, 2),
    ("Later digit: area redrawn (+)", "key_later_digit_px", "kpx", 1e-3, 1),
    ("Enter, verdict: key to pixels (+)", "key_enter_ms", "ms", 1, 2),
    ("Enter, verdict: area redrawn (+)", "key_enter_px", "kpx", 1e-3, 1),
    ("Enter again, new exercise: key to pixels (+)", "key_enter_again_ms", "ms", 1, 2),
    ("Enter again, new exercise: area redrawn (+)", "key_enter_again_px", "kpx", 1e-3, 1),
    ("In process: new exercise and its repaint (#)", "gb newExercise", "us", 1, 1),
    ("In process: numlett over 0-9999", "gb numlettAll", "us", 1, 1),
    ("In process: one judgement", "gb judgement", "ns", 1000, 1),
]


def table(samples, args):
    def three(values, scale, decimals):
        if not values:
            return ["-"] * 3
        return [f"{v * scale:.{decimals}f}" for v in (min(values), statistics.median(values), max(values))]

    lines = [["figure", "unit", "ratio", "min", "median", "max", "ref min", "ref median", "ref max", "n"]]
    for heading, name, unit, scale, decimals in ROWS:
        mine, ref = samples.get("contavel", name), samples.get("reference", name)
        ratio = "-"
        if mine and ref and statistics.median(ref) > 0:
            ratio = f"{statistics.median(mine) / statistics.median(ref):.2f}"
        lines.append([heading.format(later=args.later_ms // 1000), unit, ratio, *three(mine, scale, decimals), *three(ref, scale, decimals),
                      str(len(mine))])
    widths = [max(len(line[i]) for line in lines) for i in range(len(lines[0]))]
    out = []
    for k, line in enumerate(lines):
        cells = [line[0].ljust(widths[0]), line[1].ljust(widths[1])]
        cells += [cell.rjust(width) for cell, width in zip(line[2:], widths[2:])]
        out.append("  ".join(cells))
        if k == 0:
            out.append("-" * len(out[0]))
    print("\n".join(out))
    print()
    print("Reference: a bare Qt Widgets window, maximized;  (*) one focused text box, "
          f"over {args.idle_ms / 1000:g} s untouched;")
    print("(+) the same text box: a typed digit for a later digit and the verdict, the whole window "
          "repainted for the first digit and the new exercise;")
    print("(#) one plain repaint of the same window, offscreen;", end="  ")
    print("(L) the bare window with one line of text.")
    print(f"Xvfb with openbox, release build, {args.rounds} alternating rounds "
          f"({args.idle_rounds} for idle); {machine()}")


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
    parser.add_argument("--only", default="startup,idle,keys,inprocess",
                        help="comma-separated parts to run: startup, idle, keys, inprocess")
    args = parser.parse_args()
    if args.quick:
        args.rounds = 1
    args.program = args.program or os.path.join(args.build, "app", "contavel")
    args.idle_rounds = 1 if args.quick else max(3, args.rounds // 3)
    args.idle_ms = 1000 if args.quick else 10000
    args.later_ms = 1000 if args.quick else 3000

    parts = set(args.only.split(","))
    samples = Samples()
    if "startup" in parts:
        startup(args.build, args, samples, "1280x800", args.later_ms)
        startup(args.build, args, samples, "1920x1080", 0)
    if parts & {"idle", "keys"}:
        interaction_and_idle(args.build, args, samples, parts)
    if "inprocess" in parts:
        inprocess(args.build, args, samples)
    table(samples, args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
