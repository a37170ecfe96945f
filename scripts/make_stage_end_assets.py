#!/usr/bin/env python3
"""Writes the designers' data of the stage end and the warnings: the coin and key icons, the stage
panel's animator with its clear and fail screens, and the warnings' animator. It writes into
assets/, or the folder given as --out; what it writes is committed.

The stage panel's states: "enter" pops the stage number in, "start" shrinks it away, "clear"
and "fail" pop the reward screen in (titles, rows and buttons of a win or a loss shown, the
others hidden), "reset" hides everything. The warnings: each trigger shows its banner, fades
it in, holds it and fades it out, then hides it."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402

from make_board_assets import PX, coverage, dump, write_png  # noqa: E402


def coin(px, py):
    return math.hypot(px - PX / 2, py - PX / 2) <= PX / 2 - 2


def key(px, py):
    # A ring for the bow, a shaft to the right and two teeth below it.
    d = math.hypot(px - 30, py - 50)
    bow = 12 <= d <= 24
    shaft = 50 <= px <= 94 and 44 <= py <= 56
    teeth = (70 <= px <= 78 or 84 <= px <= 92) and 56 <= py <= 72
    return bow or shaft or teeth


def sprites():
    base = out("Sprites", "StageEnd")
    write_png(os.path.join(base, "Coin.png"), PX, lambda x, y: coverage(coin, x, y))
    write_png(os.path.join(base, "Key.png"), PX, lambda x, y: coverage(key, x, y))


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


def scale(path, keys):
    return curve(path, "scale", [(t, [s, s, 1]) for t, s in keys])


# What the reward screen shows for a win and for a loss; the double-reward button is the stage
# controller's to show.
WIN_ONLY = ["Reward/TitleClear", "Reward/KeyIcon", "Reward/KeyCnt", "Reward/NextButton"]
LOSS_ONLY = ["Reward/TitleFail", "Reward/RetryButton"]
POP = [(0, 0), (0.2, 1.1), (0.3, 1)]


def stage_panel():
    base = out("Animations", "StageEnd")

    def clip(name, num, reward, length, extra=()):
        dump(os.path.join(base, name + ".clip"), {"length": length, "loop": False,
                                                  "curves": [scale("StageNum", num), scale("Reward", reward), *extra]})

    def result(shown, hidden, title):
        return [*(curve(p, "active", [(0, True)]) for p in shown),
                *(curve(p, "active", [(0, False)]) for p in hidden),
                curve(title, "alpha", [(0, 0), (0.15, 0), (0.4, 1)]),
                curve("Reward/Dim", "alpha", [(0, 0), (0.3, 0.6)])]

    # Out of the reward screen nothing of it may catch a touch meant for the board.
    closed = [curve(p, "active", [(0, False)]) for p in ["Reward/Dim", *WIN_ONLY, *LOSS_ONLY]]
    clip("Hidden", [(0, 0)], [(0, 0)], 0.1, closed)
    clip("Enter", [(0, 0), (0.18, 1.15), (0.3, 1)], [(0, 0)], 0.3, closed)
    clip("Start", [(0, 1), (0.25, 0)], [(0, 0)], 0.25, closed)
    clip("Clear", [(0, 0)], POP, 0.4, result(["Reward/Dim", *WIN_ONLY], LOSS_ONLY, "Reward/TitleClear"))
    clip("Fail", [(0, 0)], POP, 0.4, result(["Reward/Dim", *LOSS_ONLY], WIN_ONLY, "Reward/TitleFail"))
    triggers = {"reset": "Hidden", "enter": "Enter", "start": "Start", "clear": "Clear", "fail": "Fail"}
    dump(out("Animators", "StageEnd.controller"), {
        "triggers": list(triggers), "defaultState": "Hidden",
        "states": [{"name": s, "clip": "Animations/StageEnd/" + s} for s in triggers.values()],
        "anyState": [{"to": s, "trigger": t} for t, s in triggers.items()]})


# Trigger, banner child.
WARNINGS = [("noGem", "NoGem"), ("noGold", "NoGold"), ("noKey01", "NoKey01"), ("failedPurchase", "FailedPurchase")]
SHOW, FADE_IN, HOLD, GONE = 0.0, 0.15, 1.35, 1.6


def warnings():
    base = out("Animations", "Warning")
    dump(os.path.join(base, "Idle.clip"), {"length": 0.1, "loop": False,
                                           "curves": [curve(b, "active", [(0, False)]) for _, b in WARNINGS]})
    for _, banner in WARNINGS:
        fade = [(SHOW, 0), (FADE_IN, 1), (HOLD, 1), (GONE, 0)]
        others = [curve(b, "active", [(0, False)]) for _, b in WARNINGS if b != banner]
        dump(os.path.join(base, banner + ".clip"), {"length": GONE, "loop": False, "curves": [
            curve(banner, "active", [(0, True), (GONE, False)]),
            curve(banner, "alpha", fade),
            curve(banner + "/Label", "alpha", fade),
            *others]})
    dump(out("Animators", "Warning.controller"), {
        "triggers": [t for t, _ in WARNINGS], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Animations/Warning/Idle"}] +
                  [{"name": b, "clip": "Animations/Warning/" + b, "transitions": [{"to": "Idle", "exit": True}]}
                   for _, b in WARNINGS],
        "anyState": [{"to": b, "trigger": t} for t, b in WARNINGS]})


if __name__ == "__main__":
    parse_args(__doc__)
    sprites()
    stage_panel()
    warnings()
