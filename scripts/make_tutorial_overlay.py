#!/usr/bin/env python3
"""Writes the lesson overlay's animator and clips: "Idle" hides every page, "InGame01" to "InGame05"
(trigger "inGame" with the int "num" = the stage) show that stage's page with a short pop, so every
repeat of the hint pulses once. The pages themselves are built with the battle scene
(scripts/stage_scene/s70_tutorial.py). It writes into assets/, or the folder given as --out; what it
writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402

from stage_scene.tutorial_pages import LESSONS, page_name  # noqa: E402

SHOW_ONLY_STAGE = 3    # its page shows through the whole lock and then goes
SHOW_ONLY_SECONDS = 7.0
POP = [(0.0, 0.86), (0.14, 1.05), (0.26, 1.0)]


def shown(path, keys):
    return {"path": path, "property": "active", "keys": [{"time": t, "value": v} for t, v in keys]}


def scale(path, keys):
    return {"path": path, "property": "scale", "keys": [{"time": t, "value": [s, s, 1]} for t, s in keys]}


def hide_others(stage):
    return [shown(page_name(s), [(0, False)]) for s in LESSONS if s != stage]


def clips():
    dump(out("Animations", "TutorialOverlay", "Idle.clip"), {"length": 0.1, "loop": False, "curves": hide_others(None)})
    for stage in LESSONS:
        page = page_name(stage)
        if stage == SHOW_ONLY_STAGE:
            end = SHOW_ONLY_SECONDS
            show = shown(page, [(0, True), (end, False)])
            pop = scale(page + "/Card", POP + [(end - 0.25, 1.0), (end, 0.9)])
            length = end
        else:
            show = shown(page, [(0, True)])
            pop = scale(page + "/Card", POP)
            length = POP[-1][0]
        dump(out("Animations", "TutorialOverlay", "InGame%02d.clip" % stage),
             {"length": length, "loop": False, "curves": [show, pop] + hide_others(stage)})


def controller():
    states = [{"name": "Idle", "clip": "Animations/TutorialOverlay/Idle"}]
    for stage in LESSONS:
        state = {"name": "InGame%02d" % stage, "clip": "Animations/TutorialOverlay/InGame%02d" % stage}
        if stage == SHOW_ONLY_STAGE:
            state["transitions"] = [{"to": "Idle", "exit": True}]
        states.append(state)
    any_state = [{"to": "InGame%02d" % s, "trigger": "inGame", "when": {"int": "num", "equals": s}} for s in LESSONS]
    any_state.append({"to": "Idle", "trigger": "idle"})
    dump(out("Animators", "TutorialOverlay.controller"), {
        "ints": ["num"], "triggers": ["inGame", "idle"], "defaultState": "Idle",
        "states": states, "anyState": any_state})


if __name__ == "__main__":
    parse_args(__doc__)
    clips()
    controller()
