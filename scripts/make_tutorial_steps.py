#!/usr/bin/env python3
"""Writes the step overlay's animator and clips: "Idle" hides every page; each step's trigger shows
its page with a short pop ("tutReward", "gacha", "dailyReward", "shop"); "next" on the shop's page
turns to the page that points at the shop's tab. The pages themselves are built with the battle
scene (scripts/stage_scene/tutorial_steps.py). It writes into assets/, or the folder given as --out;
what it writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402

from stage_scene.tutorial_steps import PAGES  # noqa: E402

POP = [(0.0, 0.86), (0.14, 1.05), (0.26, 1.0)]


def shown(path, value):
    return {"path": path, "property": "active", "keys": [{"time": 0, "value": value}]}


def clip(page):
    curves = [shown(p, p == page) for p in PAGES]
    if page:
        curves.append({"path": page + "/Card", "property": "scale",
                       "keys": [{"time": t, "value": [s, s, 1]} for t, s in POP]})
    dump(out("Animations", "TutorialSteps", (page or "Idle") + ".clip"),
         {"length": POP[-1][0] if page else 0.1, "loop": False, "curves": curves})


def main():
    clip(None)
    for page in PAGES:
        clip(page)
    states = [{"name": "Idle", "clip": "Animations/TutorialSteps/Idle"}]
    for page in PAGES:
        state = {"name": page, "clip": "Animations/TutorialSteps/" + page}
        if page == "StepShop":
            state["transitions"] = [{"to": "StepShopTab", "trigger": "next"}]
        states.append(state)
    any_state = [{"to": page, "trigger": PAGES[page][4]} for page in PAGES if PAGES[page][4]]
    any_state.append({"to": "Idle", "trigger": "idle"})
    dump(out("Animators", "TutorialSteps.controller"), {
        "triggers": ["tutReward", "gacha", "dailyReward", "shop", "idle", "next"], "defaultState": "Idle",
        "states": states, "anyState": any_state})


if __name__ == "__main__":
    parse_args(__doc__)
    main()
