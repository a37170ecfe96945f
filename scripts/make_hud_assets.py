#!/usr/bin/env python3
"""Writes the battle HUD's designer data: the damage-number template with its "rise" and "crit"
animations, and the combo popup's animator. It writes into assets/, or the folder given as --out;
what it writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402

NUMBER_LIFETIME = 0.8  # seconds of game time before a number goes back to the pool


def clip(folder, name, length, curves, loop=False):
    dump(out("Animations", folder, name + ".clip"), {"length": length, "loop": loop, "curves": curves})


def curve(path, prop, keys):
    """keys: (time, (x, y, z)) pairs."""
    return {"path": path, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def scale_keys(keys):
    return [(t, (s, s, 1)) for t, s in keys]


def controller(name, triggers, states, any_state, default):
    dump(out("Animators", name + ".controller"),
         {"triggers": triggers, "defaultState": default, "states": states, "anyState": any_state})


def damage_number():
    # The label waits hidden, then pops by the combatant's head and floats up; the critical look
    # pops larger and higher.
    clip("DmgText", "Idle", 0.1, [curve("Label", "scale", scale_keys([(0, 0.0), (0.1, 0.0)]))])
    clip("DmgText", "Rise", NUMBER_LIFETIME, [
        curve("Label", "scale", scale_keys([(0, 0.6), (0.1, 1.15), (0.2, 1.0), (0.62, 1.0), (NUMBER_LIFETIME, 0.0)])),
        curve("Label", "position", [(0, (0, -0.45, 0)), (0.2, (0, -0.2, 0)), (NUMBER_LIFETIME, (0, 0.1, 0))])])
    clip("DmgText", "Crit", NUMBER_LIFETIME, [
        curve("Label", "scale", scale_keys([(0, 0.8), (0.08, 2.1), (0.22, 1.6), (0.62, 1.6), (NUMBER_LIFETIME, 0.0)])),
        curve("Label", "position", [(0, (0, -0.4, 0)), (0.22, (0, -0.05, 0)), (NUMBER_LIFETIME, (0, 0.3, 0))])])
    controller("DmgText", ["rise", "crit"], [
        {"name": "Idle", "clip": "Animations/DmgText/Idle"},
        {"name": "Rise", "clip": "Animations/DmgText/Rise"},
        {"name": "Crit", "clip": "Animations/DmgText/Crit"},
    ], [{"to": "Rise", "trigger": "rise"}, {"to": "Crit", "trigger": "crit"}], "Idle")
    dump(out("Prefabs", "Battle", "DmgText.json"), {"kind": "template", "root": {
        "name": "DmgText",
        "components": [
            {"type": "Animator", "fields": {"controller": "Animators/DmgText"}},
            {"type": "TextAnimPlayer", "fields": {
                "textUI": {"ref": "Label"}, "nor": "#FFFFFF", "blu": "#4FA3FF", "red": "#FF4A3D", "yel": "#FFD23A"}},
            {"type": "PooledInstance", "fields": {"lifeTime": NUMBER_LIFETIME}}],
        "children": [{"name": "Label", "scale": [0, 0, 1], "components": [
            {"type": "WorldText", "fields": {"text": "", "fontSize": 0.5}}]}]}})


def combo_popup():
    # "TextCnt" and its caption "Title" pop on every landed hit and shrink away once the hits stop.
    def both(keys):
        return [curve(p, "scale", scale_keys(keys)) for p in ("TextCnt", "Title")]
    clip("Combo", "Idle", 0.1, both([(0, 0.0), (0.1, 0.0)]))
    clip("Combo", "Combo", 1.4, both([(0, 1.45), (0.12, 1.0), (1.1, 1.0), (1.4, 0.0)]))
    controller("Combo", ["combo", "idle"], [
        {"name": "Idle", "clip": "Animations/Combo/Idle"},
        {"name": "Combo", "clip": "Animations/Combo/Combo", "transitions": [{"to": "Idle", "exit": True}]},
    ], [{"to": "Combo", "trigger": "combo"}, {"to": "Idle", "trigger": "idle"}], "Idle")


if __name__ == "__main__":
    parse_args(__doc__)
    damage_number()
    combo_popup()
