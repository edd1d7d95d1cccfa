#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Plays one right and one wrong answer with Debian's screen reader running in Italian, and checks
what it said: the answer box when it takes the focus, the verdicts and the scores that moved, and
never the number before the answer; the wrong answer gone over with the word and line keys before
Enter, and said whole and once, selected, when Shift+Tab goes back to it after the verdict; then
Alt+N from the answer box, the new-competition box answered No and Yes, and the goodbye box. The
screen reader logs every utterance to its debug file as "SPEECH OUTPUT"; it finds no speech-server
client, so it never waits on a sound card.

With --under-load, starts the program a few times on one core that it shares with the screen reader
and two busy loops, and checks only that the answer box is announced at start, whichever of the
program and the screen reader lags.

usage: dbus-run-session -- speech.py PROGRAM NUMLETT_WORDS [--log FILE] [--under-load]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import threading
import time
import tty

import desk

RIGHT = "Esatto, \u00e8 incredibile!!!"
NEW_EXERCISE = "Nuovo calcolo. Risposta."
STARTS_UNDER_LOAD = 3
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")

# The screen reader's own settings: speech on, and nothing asked at first start.
SETTINGS = {"general": {"enableSpeech": True, "firstStart": False},
            "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                     "keybindings": {}}},
            "pronunciations": {}, "keybindings": {}}


class DebugLog:
    """The screen reader's debug file as it is written. The file is a terminal, so every line reaches
    us at once instead of sitting in a buffer."""

    def __init__(self, copy):
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        self.slave = slave
        self.lines = []
        self.copy = open(copy, "w") if copy else None
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *whole, pending = pending.split(b"\n")
            for line in whole:
                text = line.decode(errors="replace").rstrip("\r")
                self.lines.append(text)
                if self.copy:
                    self.copy.write(text + "\n")
                    self.copy.flush()

    def said(self, start=0):
        """Utterances from line start on."""
        return [m[1] for m in map(UTTERANCE.search, self.lines[start:]) if m]


def own_screen_reader(folder):
    """A copy of the screen reader's launcher under a process name of its own. The launcher looks
    for other readers of the same user by that name, and refuses to start beside one, or, told to
    take over, kills it: a person's own reader, or another test's. The copy also finds no client for
    the speech server, so that it logs what it would say without waiting on a sound card."""
    name = f"orca-test{os.getpid()}"[:15]  # the kernel keeps 15 characters of a process name
    with open("/usr/bin/orca") as f:
        shebang, launcher = f.read().split("\n", 1)
    for old, new in (("-x orca'", f"-x {name}'"), ("setProcessName('orca')", f"setProcessName('{name}')")):
        if old not in launcher:
            raise AssertionError(f"the screen reader's launcher no longer has {old}: a process name of "
                                 "its own cannot be given to it")
        launcher = launcher.replace(old, new)
    # A module set to None in sys.modules fails every import of it, wherever the path leads.
    launcher = "import sys\nsys.modules['speechd'] = None\n" + launcher
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(shebang + "\n" + launcher)
    os.chmod(path, 0o755)
    return path


def italian_locale(folder):
    """An Italian UTF-8 locale made for the screen reader, whatever locales the machine has: its
    words follow the locale, and under the C locale gettext ignores LANGUAGE."""
    locales = os.path.join(folder, "locales")
    environment = {"LOCPATH": locales, "LC_ALL": "it_IT.UTF-8", "LANGUAGE": "it_IT:it"}
    if os.path.isdir(os.path.join(locales, "it_IT.UTF-8")):
        return environment  # made for an earlier screen reader of the same run
    os.makedirs(locales, exist_ok=True)
    made = subprocess.run(["localedef", "-i", "it_IT", "-f", "UTF-8", os.path.join(locales, "it_IT.UTF-8")],
                          capture_output=True, text=True, timeout=120)
    if made.returncode != 0:
        raise AssertionError(f"no Italian locale for the screen reader: {made.stdout}{made.stderr}")
    return environment


def ask_new_competition(d, nuovo):
    """Clicks "nuovo" on the menu bar, the pointer coming from below as a hand's would, and waits
    for the question's box."""
    d.xdotool("mousemove", str(nuovo[0]), str(nuovo[1] + 200))
    d.xdotool("mousemove", str(nuovo[0]), str(nuovo[1]), "click", "1")
    d.window("^INIZIARE NUOVA GARA$", visible=False)


class Done(Exception):
    """The run asked for has been played."""


def start_screen_reader(d, log, prefs, pinned):
    """Starts the screen reader and waits until it listens; returns its process."""
    mark = len(log.lines)
    reader = d.start("screen reader", [*pinned, own_screen_reader(d.work), "-u", prefs, "--debug-file", log.path],
                     env=italian_locale(d.work), vital=True)
    # Its words once it listens, as each release logs them.
    d.wait_for("the screen reader", lambda: any(re.search(r"ORCA: Starting (registry|Atspi main event loop)", line)
                                                for line in log.lines[mark:]), timeout=60)
    return reader


def starts_under_load(d, log, checks, program, prefs, pinned):
    """Starts the program a few times on a core kept busy for a bounded time, beside the screen
    reader, and checks that the screen reader says the answer box each time (the window's title
    before it may be skipped when the focus arrives first: the child needs to hear where to type).
    One core, shared by both and by two busy loops: the rest of the machine, where other tests may
    run, is left alone."""
    d.start("load", ["stress-ng", "--cpu", "2", "--taskset", pinned[-1], "--timeout", "120s", "--quiet"])
    for attempt in range(1, STARTS_UNDER_LOAD + 1):
        # A screen reader of its own for each start: Orca 48 keeps the objects of a program that has
        # gone as dead by their Python identity, and a later program's object that is given the same
        # one is taken for dead, its focus never said.
        reader = start_screen_reader(d, log, prefs, pinned)
        mark = len(log.lines)
        d.start_program(program, prefix=pinned)

        def box_announced():
            return any(s.startswith("Risposta") for s in log.said(mark))
        try:
            desk.wait_for("the answer box announced", box_announced, timeout=60)
            ok = True
        except AssertionError:
            ok = False
        checks.check(f"start {attempt} under load: the answer box is announced", ok, log.said(mark))
        print(f"start {attempt} under load:", log.said(mark))
        d.end(d.find(d.program))
        d.end(d.find(reader))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("numlett_words")
    parser.add_argument("--log", help="keep a copy of the screen reader's debug file here")
    parser.add_argument("--under-load", action="store_true", help="only the start, on a busy core")
    args = parser.parse_args()
    checks = desk.play.Checks()
    with desk.Desk() as d:
        checks.desktop = d
        prefs = os.path.join(d.home, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(SETTINGS, f)
        log = DebugLog(args.log)
        # Under load, the screen reader and the program share one busy core.
        pinned = ["taskset", "-c", str(min(os.sched_getaffinity(0)))] if args.under_load else []
        try:
            if args.under_load:
                starts_under_load(d, log, checks, args.program, prefs, pinned)
                raise Done()
            start_screen_reader(d, log, prefs, pinned)
            d.start_program(args.program)
            drill = d.abacus()
            number = desk.new_exercise_on_screen(drill)
            desk.wait_for("the answer box announced", lambda: any(s.startswith("Risposta") for s in log.said()))

            def answer(typed):
                mark = len(log.lines)
                d.type(typed)
                d.key("Return")
                return mark

            def after(mark, what, probe):
                desk.wait_for(what, lambda: any(probe(s) for s in log.said(mark)))
                return log.said(mark)

            def quiet(mark, still=1.5):
                """What was said from mark on, once the screen reader has said nothing for a while."""
                seen = [None, time.monotonic()]

                def still_for():
                    said = log.said(mark)
                    if said != seen[0]:
                        seen[:] = [said, time.monotonic()]
                    return time.monotonic() - seen[1] >= still
                desk.wait_for("the screen reader quiet", still_for)
                return log.said(mark)

            def secret_kept(step, number, utterances):
                digits, words = str(number), desk.words_of(args.numlett_words, number)
                told = [s for s in utterances if re.search(rf"(?<!\d){digits}(?!\d)", s)
                        or (words and words in s.lower())]
                checks.check(f"{step}: {number} not said before the answer", not told, told)

            mark = answer(str(number))
            right = after(mark, "the right verdict", lambda s: RIGHT in s)
            secret_kept("first exercise", number, log.said())
            spoken = " ".join(right)
            # The button by its name; its role's word varies between releases.
            # The board shows a right answer's scores only at the next exercise: so does what is said.
            checks.check("right answer: says the button, the verdict and the scores as the board shows them",
                         "Nuovo calcolo" in spoken
                         and f"{RIGHT} Risposte esatte: 0. Risposte totali: 0." in spoken, right)
            print("right answer:", right)

            mark = len(log.lines)
            d.key("Return")
            number = desk.new_exercise_on_screen(drill)
            box = after(mark, "the answer box announced again", lambda s: s.startswith("Risposta"))
            checks.check("next exercise: says the answer box has the focus", "Risposta testo." in box, box)
            print("next exercise:", box)
            start = mark
            # A wrong answer gone over word by word before Enter: the screen reader asks the box for
            # the word at the old and the new cursor, the end of the text among them.
            typed = "2064" if number != 2064 else "2065"
            d.type(typed)
            for key, what, probe in (("ctrl+Left", "the word", lambda s: typed in s),
                                     ("ctrl+Right", "the word", lambda s: typed in s),
                                     ("ctrl+shift+Left", "the word selected", lambda s: s == "selezionato"),
                                     ("Home", "the selection gone", lambda s: "non selezionato" in s)):
                mark = len(log.lines)
                d.key(key)
                print(f"{key}:", after(mark, f"{what} said on {key}", probe))
            mark = len(log.lines)
            d.key("End", "Return")
            wrong = after(mark, "the wrong verdict", lambda s: "Sbagliato!!" in s)
            # The verdict itself gives the number, as it should once the child has answered.
            secret_kept("second exercise", number, [s for s in log.said(start) if "Sbagliato!!" not in s])
            spoken = " ".join(wrong)
            checks.check("wrong answer: says the verdict with the number and the scores it moved",
                         f"Sbagliato!! {number}. Risposte errate: 1. Risposte totali: 2." in spoken, wrong)
            print("wrong answer:", wrong)

            # Back into the judged answer: selected whole, said whole, and once.
            mark = len(log.lines)
            d.key("shift+Tab")
            back = after(mark, "the answer box announced on Shift+Tab", lambda s: s.startswith("Scrivi il numero"))
            told = [s for s in back if typed[:-1] in s]
            checks.check("Shift+Tab into the judged answer: says it selected, whole and once",
                         told == [f"{typed} selezionato."], back)
            print("Shift+Tab:", back)
            mark = len(log.lines)
            d.key("Tab")
            out = after(mark, "the button announced on Tab", lambda s: s.startswith("Nuovo calcolo"))
            checks.check("Tab out of the selected answer: no word on the selection left behind",
                         not any("selezionato" in s for s in out), out)
            print("Tab:", out)

            # Alt+N from the answer box: the focus does not move, and the news says why.
            mark = len(log.lines)
            d.key("Return")
            number = desk.new_exercise_on_screen(drill)
            after(mark, "the answer box announced for the third exercise", lambda s: s.startswith("Risposta"))
            mark = len(log.lines)
            d.key("alt+n")
            number = desk.new_exercise_on_screen(drill)
            skipped = after(mark, "the new exercise announced", lambda s: NEW_EXERCISE in s)
            secret_kept("Alt+N", number, log.said(mark))
            print("Alt+N:", skipped)

            # The new-competition box, chosen from the bar by the keyboard and answered No with Enter:
            # back in the answer box, said at once and said last, not the bar it was chosen from.
            nuovo = [drill.origin[i] + desk.play.NUOVO_ON_MENU_BAR[i] for i in (0, 1)]
            mark = len(log.lines)
            d.key("alt", "Right", "Return")
            d.window("^INIZIARE NUOVA GARA$", visible=False)
            # Under load the screen reader can skip the question and say only the focused button.
            asked = after(mark, "the box announced", lambda s: "INIZIAMO UNA NUOVA GARA  ?" in s or s.startswith("No "))
            print("nuovo:", asked)
            mark = len(log.lines)
            d.key("Return")
            after(mark, "the answer box announced after No", lambda s: s.startswith("Risposta"))
            back = quiet(mark)
            secret_kept("after No", number, back)
            boxed = max(i for i, s in enumerate(back) if s.startswith("Risposta"))
            checks.check("after No: the answer box is the last control named, not the menu bar",
                         not any("barra dei men" in s or s.startswith("Menu") for s in back[boxed:]), back)
            print("No:", back)

            # Yes: a new window, its answer box said as at start.
            mark = len(log.lines)
            ask_new_competition(d, nuovo)
            after(mark, "the box announced again", lambda s: "INIZIAMO UNA NUOVA GARA  ?" in s or s.startswith("No "))
            mark = len(log.lines)
            d.key("s")
            fresh = after(mark, "the new window's answer box announced", lambda s: s.startswith("Risposta"))
            print("Yes:", fresh)

            # The goodbye box says the time; closing it ends the program.
            mark = len(log.lines)
            d.key("alt+x")
            goodbye = after(mark, "the goodbye", lambda s: "Ciao a presto. Ore " in s)
            print("Alt+X:", goodbye)
            d.key("Return")
            code = d.program.wait(timeout=20)
            checks.check("the program ends with status 0 after the goodbye", code == 0, f"status {code}")
        except Done:
            pass
        except (AssertionError, desk.subprocess.SubprocessError) as error:
            checks.check("drill played with the screen reader", False, str(error))
            print("\n".join(log.said()[-20:]), file=sys.stderr)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
