#!/usr/bin/env python3
"""Writes the battle's skill and camera designer data: the skill attack object templates
"Prefabs/Skills/Skill01" to "Skill14" with their controller and clips, the clone storm's
controller "Animators/CharacterClone" and glow material "Materials/LightMaterial", and the
camera rig's controller "Animators/CameraRig" with its shakes and angles. Run from the
repository root; the files it writes are committed."""
import json
import os

ASSETS = "assets"


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def key(t, v):
    return {"time": round(t, 4), "value": list(v)}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


# ---------------------------------------------------------------- camera rig

# The rig carries the two cameras as children; both move alike so they show the same view.
RIG_CAMERAS = ["MainCamera", "ParticleCamera"]

# (seconds, peak offset, direction of the first swing) of the four small and three big shakes.
SHAKES = [(0.24, 0.08, (1, 0.5)), (0.24, 0.08, (-1, 0.5)), (0.24, 0.08, (0.4, 1)), (0.24, 0.08, (-0.4, -1))]
BIG_SHAKES = [(0.4, 0.22, (1, 0.6)), (0.4, 0.22, (-1, 0.6)), (0.4, 0.22, (0.3, -1))]
LOOK_DOWN_DEG = 8


def shake_clip(seconds, peak, direction):
    dx, dy = direction
    swings = [1, -0.7, 0.45, -0.25, 0]
    keys = [key(0, (0, 0, 0))]
    for i, s in enumerate(swings):
        t = seconds * (i + 1) / len(swings)
        keys.append(key(t, (dx * peak * s, dy * peak * s, 0)))
    return {"length": seconds, "curves": [curve(c, "position", keys) for c in RIG_CAMERAS]}


def camera_rig():
    base = "Animations/CameraRig/"
    write(base + "Basic.clip", {"length": 0.1, "curves": [
        c for cam in RIG_CAMERAS for c in (
            curve(cam, "position", [key(0, (0, 0, 0))]),
            curve(cam, "rotation", [key(0, (0, 0, 0))]))]})
    write(base + "LookDown.clip", {"length": 0.35, "curves": [
        curve(cam, "rotation", [key(0, (0, 0, 0)), key(0.35, (LOOK_DOWN_DEG, 0, 0))]) for cam in RIG_CAMERAS]})
    states = [{"name": "Basic", "clip": base + "Basic"}, {"name": "LookDown", "clip": base + "LookDown"}]
    any_state = []
    for family, trigger, table in (("Shake", "shake", SHAKES), ("ShakeBig", "shakeBig", BIG_SHAKES)):
        for i, (seconds, peak, direction) in enumerate(table):
            name = f"{family}{i}"
            write(base + name + ".clip", shake_clip(seconds, peak, direction))
            states.append({"name": name, "clip": base + name, "transitions": [{"to": "Basic", "exit": True}]})
            any_state.append({"to": name, "trigger": trigger, "when": {"int": "actIdx", "equals": i}})
    any_state += [{"to": "LookDown", "trigger": "lookDown"}, {"to": "Basic", "trigger": "basic"}]
    write("Animators/CameraRig.controller", {
        "ints": ["actIdx"], "triggers": ["shake", "shakeBig", "lookDown", "basic"],
        "defaultState": "Basic", "states": states, "anyState": any_state})


def main():
    camera_rig()


if __name__ == "__main__":
    main()
