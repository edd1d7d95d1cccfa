#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Plays a few rounds through the X server while listening on the accessibility bus as an assistive
tool would: records every event from before the program starts and walks the whole accessible tree
after every step. Until the child answers, no object, property or event may carry the current
number, in digits or in words; the controls carry their Italian names; the abacus is one picture.

usage: dbus-run-session -- walk.py PROGRAM NUMLETT_WORDS [--tree FILE]
"""

import argparse
import re
import sys

import desk

ROLE, NAME = 0, 1
SCORE_NAME = re.compile(r"^Risposte (esatte|errate|totali): \d+$")
RIGHT = "Esatto, \u00e8 incredibile!!!"
# The surface's children, the message label aside: its name is what it shows.
CONTROLS = [("image", "Abaco"), ("label", "Risposte esatte"), ("label", "Risposte esatte: {esatte}"),
            ("label", "Risposte errate: {errate}"), ("label", "Risposte totali: {totali}"),
            ("label", "Risposte totali"), ("label", "Risposte errate"), ("label", None),
            ("push button", "Esci"), ("push button", "Nuovo calcolo"), ("text", "Risposta")]


def describe(acc):
    """Everything an assistive tool can read off one object, without its children."""
    import pyatspi
    # The role by its number, not by a name, which differs between releases ("push button", later
    # "button").
    renamed = {int(pyatspi.ROLE_PUSH_BUTTON): "push button"}
    role = renamed.get(int(acc.getRole()), acc.getRole().value_nick.replace("-", " "))
    node = {"path": acc.path, "role": role, "name": acc.name or "",
            "description": acc.description or "", "children": acc.childCount,
            "states": {pyatspi.stateToString(s) for s in acc.getState().getStates()},
            "texts": [], "interfaces": set(acc.get_interfaces())}
    if "Text" in node["interfaces"]:
        node["texts"].append(acc.queryText().getText(0, -1))
    if "Value" in node["interfaces"]:
        node["texts"].append(str(acc.queryValue().currentValue))
    if "Component" in node["interfaces"]:
        node["extents"] = tuple(acc.queryComponent().getExtents(0))[2:]
    node["texts"] += list(acc.getAttributes() or [])
    return node


def walk(acc, depth=0, out=None):
    out = [] if out is None else out
    node = describe(acc)
    node["depth"] = depth
    out.append(node)
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


class Listener:
    """Every event on the bus, as text, from before the program starts."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.events = []
        self.context = GLib.MainContext.default()
        self.registry = pyatspi.Registry
        self.registry.registerEventListener(self.heard, "object", "window", "focus")

    def heard(self, event):
        record = {"type": event.type, "detail": (event.detail1, event.detail2), "source": None,
                  "texts": []}
        try:
            source = event.source
            record["source"] = source.path
            record["texts"] += [source.name or "", source.description or ""]
        except Exception as error:  # a source gone by now still had its say in the event
            record["texts"].append(f"<gone: {error}>")
        data = event.any_data
        if hasattr(data, "path"):
            try:
                record["texts"] += [data.name or "", data.description or ""]
                record["data"] = data.path
            except Exception:
                pass
        elif data is not None:
            record["texts"].append(str(data))
        self.events.append(record)

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def settle(self, quiet=0.4, longest=8.0):
        """Lets the program's events arrive: waits until none has come for a while."""
        import time
        end = time.monotonic() + longest
        count, since = len(self.events), time.monotonic()
        while time.monotonic() < end:
            self.pump()
            if len(self.events) != count:
                count, since = len(self.events), time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.02)


TEAL = (0, 192, 192)  # the answer box's text


def find(acc, role, name):
    """The first object below acc, acc included, with this role and name."""
    if acc.getRole().value_nick.replace("-", " ") == role and acc.name == name:
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        found = child is not None and find(child, role, name)
        if found:
            return found
    return None


def misplaced_characters(box, picture):
    """Where the answer box says its characters are against where its text is drawn: the
    characters whose extents hold none of the text's pixels, and the text's pixels outside every
    character's extents, with the count of the text's pixels."""
    text = box.queryText()
    places = [tuple(text.getCharacterExtents(i, 0)) for i in range(text.characterCount)]
    x, y, w, h = box.queryComponent().getExtents(0)
    drawn = [(px, py) for py in range(max(y, 0), min(y + h, picture.height))
             for px in range(max(x, 0), min(x + w, picture.width)) if picture.at(px, py) == TEAL]

    def inside(point, place):
        return place[0] <= point[0] < place[0] + place[2] and place[1] <= point[1] < place[1] + place[3]
    empty = [(i, place) for i, place in enumerate(places) if not any(inside(p, place) for p in drawn)]
    strays = [p for p in drawn if not any(inside(p, place) for place in places)]
    return empty, strays, len(drawn)


def text_requests(box, typed):
    """Asks the answer box, holding digits alone, for its text at, before and after every offset
    from -1 (the end) to past the end, by every boundary, and returns the answers that are wrong.
    Digits alone are one word, one sentence and one line. The bus gives up on a request that gets
    no answer, so a request that never returns fails the check; the first one ends the asking."""
    import pyatspi
    text = box.queryText()
    length = len(typed)
    boundaries = {"character": [pyatspi.TEXT_BOUNDARY_CHAR],
                  "whole": [pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
                            pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
                            pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]}
    asks = {"at": (text.getTextAtOffset, 0), "before": (text.getTextBeforeOffset, -1),
            "after": (text.getTextAfterOffset, 1)}

    def expected(kind, step, offset):
        place = length if offset == -1 else offset
        if not 0 <= place <= length:
            return ("", -1, -1)
        if kind == "character":
            wanted = place + step
            return (typed[wanted], wanted, wanted + 1) if 0 <= wanted < length else ("", place, place)
        return (typed, 0, length) if step == 0 and length else ("", place, place)

    wrong = []
    for kind, types in boundaries.items():
        for boundary in types:
            for side, (request, step) in asks.items():
                for offset in range(-1, length + 2):
                    try:
                        got = tuple(request(offset, boundary))
                    except Exception as error:
                        return [(side, str(boundary), offset, f"no answer: {error}")] + wrong
                    if got != expected(kind, step, offset):
                        wrong.append((side, str(boundary), offset, got, expected(kind, step, offset)))
    return wrong


def application():
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "contavel":
            return app
    return None


def carries(text, digits, words):
    """Whether a text gives the number away: its digits standing alone, or its word."""
    if SCORE_NAME.match(text):
        return False  # the score labels count answers, not the exercise
    if re.search(rf"(?<!\d){digits}(?!\d)", text):
        return True
    return bool(words) and words.lower() in text.lower()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("numlett_words")
    parser.add_argument("--tree", help="write the accessible tree, role and name of each node, here")
    args = parser.parse_args()
    checks = desk.play.Checks()
    with desk.Desk() as d:
        checks.desktop = d
        listener = Listener()
        program = d.start_program(args.program)
        seen_paths = set()
        score = {"esatte": 0, "errate": 0, "totali": 0}

        def tree():
            app = desk.wait_for("the program on the accessibility bus", application, pump=listener.pump)
            nodes = walk(app)
            seen_paths.update(n["path"] for n in nodes)
            return nodes

        def focused(nodes):
            return [n for n in nodes if "focused" in n["states"]]

        def check_names(step, nodes):
            surface = [n for n in nodes if n["role"] == "filler"]
            checks.check(f"{step}: one filler, the drawing surface, named",
                         [n["name"] for n in surface] == ["Esercizio"], [n["name"] for n in surface])
            at = nodes.index(surface[0]) if surface else 0
            children = [n for n in nodes[at + 1:] if n["depth"] == surface[0]["depth"] + 1] if surface else []
            children = children[:len(CONTROLS)]
            expected = [(role, name.format(**score) if name else None) for role, name in CONTROLS]
            got = [(n["role"], n["name"] if name else None) for n, (_, name) in zip(children, expected)]
            checks.check(f"{step}: the controls in their roles and with their names", got == expected,
                         f"{got} != {expected}")
            abacus = children[0] if children else {}
            checks.check(f"{step}: the abacus is one picture with no parts and no value",
                         abacus.get("children") == 0 and "Value" not in abacus.get("interfaces", {"Value"})
                         and not abacus.get("texts") and not abacus.get("description"), abacus)
            menus = [(n["role"], n["name"]) for n in nodes if n["role"].startswith("menu")]
            checks.check(f"{step}: the menu bar and its menus named", menus[:2] == [
                ("menu bar", "Menu"), ("menu item", "INFORMAZIONI")] and ("menu item", "nuovo") in menus, menus)
            unnamed = [n for n in nodes if not n["name"] and n.get("extents", (0, 0)) != (0, 0)]
            checks.check(f"{step}: every object on screen has a name", not unnamed,
                         [(n["role"], n["path"]) for n in unnamed])

        def check_secret(step, number, nodes, events):
            if number < 10:
                # One digit, or a short word like "tre", is part of the program's own texts (the
                # address, "maestre"); the window tests cover those numbers.
                print(f"skip {step}: {number} is too short to look for")
                return
            digits, words = str(number), desk.words_of(args.numlett_words, number)
            leaks = [(n["role"], n["name"], t) for n in nodes
                     for t in [n["name"], n["description"], *n["texts"]] if carries(t, digits, words)]
            checks.check(f"{step}: no object tells {number}", not leaks, leaks)
            heard = [(e["type"], t) for e in events for t in e["texts"] if carries(t, digits, words)]
            checks.check(f"{step}: no event tells {number} ({len(events)} events)", not heard, heard[:5])
            strays = sorted({e["type"] for e in events
                             if e["source"] and e["source"] not in seen_paths
                             and not e["source"].endswith("/root")})
            checks.check(f"{step}: every event comes from an object in the tree", not strays, [e for e in events if e["source"] and e["source"] not in seen_paths and not e["source"].endswith("/root")])

        def button(nodes, field, default=None):
            """What the tree says of the new-exercise button: its description or its path."""
            return next((n[field] for n in nodes if n["name"] == "Nuovo calcolo"), default)

        def check_focus(step, nodes, role, name):
            now = [(n["role"], n["name"]) for n in focused(nodes)]
            checks.check(f"{step}: the focus is on {name}", (role, name) in now, now)

        try:
            drill = d.abacus()
            number = desk.new_exercise_on_screen(drill)
            listener.settle()
            nodes = tree()
            if args.tree:
                with open(args.tree, "w") as out:
                    out.writelines("  " * n["depth"] + f"[{n['role']}] {n['name']!r}\n" for n in nodes)
            check_names("start", nodes)
            check_focus("start", nodes, "text", "Risposta")
            check_secret("start", number, nodes, listener.events)
            hint = button(nodes, "description")
            # Where the button is: a new object at each new description, so that a screen reader that
            # keeps what it said of an object for a moment says the new one.
            button_paths = [button(nodes, "path")]

            # Round 1: the right answer.
            mark = len(listener.events)
            d.type(str(number)[:1])
            listener.settle()
            check_secret("first key typed", number, tree(), listener.events[mark:])
            d.type(str(number)[1:])
            listener.settle()
            box = find(desk.wait_for("the program", application, pump=listener.pump), "text", "Risposta")
            empty, strays, drawn = misplaced_characters(box, d.screen.grab())
            checks.check(f"answer typed: each character's extents hold its drawn digit ({drawn} pixels)",
                         drawn > 100 and not empty and len(strays) <= drawn // 50, (empty, strays[:5]))
            wrong_texts = text_requests(box, str(number))
            checks.check("answer typed: every request for the box's text answered at once and rightly",
                         not wrong_texts, wrong_texts[:5])
            d.key("Return")
            score.update(esatte=0, errate=0, totali=0)  # a right answer shows on the board next time
            listener.settle()
            nodes = tree()
            check_focus("right answer", nodes, "push button", "Nuovo calcolo")
            said = button(nodes, "description", "")
            checks.check("right answer: the button says the verdict and the scores as the board shows them",
                         said == f"{RIGHT} Risposte esatte: 0. Risposte totali: 0. {hint}", said)
            button_paths.append(button(nodes, "path"))
            checks.check("right answer: the message is named with the verdict",
                         ("label", RIGHT) in [(n["role"], n["name"]) for n in nodes])
            check_names("right answer", nodes)

            # Round 2: Enter draws the next number; a wrong answer.
            mark = len(listener.events)
            d.key("Return")
            number = desk.new_exercise_on_screen(drill)
            listener.settle()
            score.update(esatte=1, totali=1)
            nodes = tree()
            check_focus("next exercise", nodes, "text", "Risposta")
            button_paths.append(button(nodes, "path"))
            check_names("next exercise", nodes)
            check_secret("next exercise", number, nodes, listener.events[mark:])
            wrong = str((number + 1) % 10000)
            d.type(wrong)
            d.key("Return")
            listener.settle()
            score.update(errate=1, totali=2)
            nodes = tree()
            check_names("wrong answer", nodes)
            said = button(nodes, "description", "")
            checks.check("wrong answer: the button says the verdict and the scores it moved",
                         said == f"Sbagliato!! {number}. Risposte errate: 1. Risposte totali: 2. {hint}", said)
            button_paths.append(button(nodes, "path"))
            checks.check("the button is a new object at each new description (start, right, next, wrong)",
                         None not in button_paths and len(set(button_paths)) == len(button_paths), button_paths)
            words = desk.words_of(args.numlett_words, number)
            checks.check("wrong answer: the number's word was never heard",
                         not any(words and words in t for e in listener.events[mark:] for t in e["texts"]))

            # Back into the judged answer: the box selects it whole, and the focus alone tells so;
            # leaving drops the selection, without news either.
            moved = len(listener.events)
            d.key("shift+Tab")
            listener.settle()
            check_focus("Shift+Tab back", tree(), "text", "Risposta")
            box = find(application(), "text", "Risposta")
            selection = tuple(box.queryText().getSelection(0))
            checks.check("Shift+Tab back: the whole answer is selected", selection == (0, len(wrong)), selection)
            d.key("Tab")
            listener.settle()
            check_focus("Tab out again", tree(), "push button", "Nuovo calcolo")
            news = [e["type"] for e in listener.events[moved:] if e["source"] == box.path
                    and e["type"].startswith(("object:text-selection-changed", "object:text-caret-moved"))]
            checks.check("the selection that comes and goes with the focus sends no event of its own", not news, news)

            # Round 3: Alt+N from the button, and Tab round the controls.
            mark = len(listener.events)
            d.key("alt+n")
            number = desk.new_exercise_on_screen(drill)
            listener.settle()
            nodes = tree()
            check_secret("Alt+N", number, nodes, listener.events[mark:])

            # No to a new competition chosen from the bar by the keyboard: the focus, what it says and
            # where the keys go agree on the answer box.
            d.key("alt", "Right", "Return")
            d.window("^INIZIARE NUOVA GARA$", visible=False)
            listener.settle()
            check_secret("new competition box, No", number, tree(), listener.events[mark:])
            refused = len(listener.events)
            d.key("Return")  # No is the default
            listener.settle()
            box = find(application(), "text", "Risposta")
            gained = [e for e in listener.events[refused:] if e["type"] == "object:state-changed:focused"
                      and e["detail"][0] == 1]
            checks.check("No: the last focus news is the answer box's", gained and gained[-1]["source"] == box.path,
                         [(e["source"], e["texts"][:1]) for e in gained])
            check_focus("No", tree(), "text", "Risposta")
            checks.check("No: the answer box alone is focused", [n["name"] for n in focused(tree())] == ["Risposta"],
                         [(n["role"], n["name"]) for n in focused(tree())])
            d.type("7")
            listener.settle()
            checks.check("No: a key typed lands in the answer box", box.queryText().getText(0, -1) == "7",
                         box.queryText().getText(0, -1))
            d.key("BackSpace")

            d.key("Tab")
            listener.settle()
            check_focus("Tab", tree(), "push button", "Nuovo calcolo")
            d.key("Tab")
            listener.settle()
            nodes = tree()
            check_focus("second Tab", nodes, "push button", "Esci")
            check_secret("Tab round", number, nodes, listener.events[mark:])

            # A new competition builds the window afresh while the tools listen.
            nuovo = [drill.origin[i] + desk.play.NUOVO_ON_MENU_BAR[i] for i in (0, 1)]
            d.xdotool("mousemove", str(nuovo[0]), str(nuovo[1]), "click", "1")
            d.window("^INIZIARE NUOVA GARA$", visible=False)
            listener.settle()
            nodes = tree()
            box = [(n["role"], n["name"]) for n in nodes if n["depth"] == 1]
            checks.check("new competition: the box is a named dialog", ("dialog", "INIZIARE NUOVA GARA") in box
                         or ("alert", "INIZIARE NUOVA GARA") in box, box)
            check_secret("new competition box", number, nodes, listener.events[mark:])
            mark = len(listener.events)
            d.key("s")
            number = desk.new_exercise_on_screen(drill)
            listener.settle()
            desk.wait_for("the old window gone", lambda: application().childCount == 1, pump=listener.pump)
            score.update(esatte=0, errate=0, totali=0)
            nodes = tree()
            check_names("new competition", nodes)
            check_focus("new competition", nodes, "text", "Risposta")
            check_secret("new competition", number, nodes, listener.events[mark:])

            # Alt+X and the goodbye box: the program ends cleanly with the tools still listening.
            d.key("alt+x")
            d.window("^Data ", visible=False)
            d.key("Return")
            code = program.wait(timeout=20)
            checks.check("the program ends with status 0", code == 0, f"status {code}")
        except (AssertionError, desk.subprocess.SubprocessError) as error:
            checks.check("drill played through", False, str(error))
        print(f"{len(listener.events)} events heard, {len(seen_paths)} objects seen")
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
