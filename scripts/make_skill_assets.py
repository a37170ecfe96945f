#!/usr/bin/env python3
"""Writes the battle's skill and camera designer data: the skill attack object templates
"Prefabs/Skills/Skill01" to "Skill14" with their controller and clips, the clone storm's controller
"Animators/CharacterClone" and glow material "Materials/LightMaterial", and the camera rig's
controller "Animators/CameraRig" with its shakes and angles. It writes into assets/, or the folder
given as --out; what it writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402


def write(rel, data):
    dump(out(rel), data)


def key(t, v):
    return {"time": round(t, 4), "value": list(v)}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


# ---------------------------------------------------------------- camera rig

# The rig carries the two cameras as children; both move alike so they show the same view.
RIG_CAMERAS = ["BattleCamera", "ParticleCamera"]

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


# ---------------------------------------------------------------- skill attack objects

SKILLS = 14
SKILL_CONTROLLER = "Animators/SkillObject"
LIFETIME = 4.0  # a copy nobody sends back returns by itself


def mesh(name, shape, size, color, position=(0, 0, 0), rotation=None, order=4):
    o = {"name": name, "position": list(position),
         "components": [{"type": "MeshRenderer", "fields": {"shape": shape, "size": list(size), "color": color,
                                                           "sortingOrder": order}}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def sparks(name, color, end=None, rate=0.0, burst=14, size=0.12, speed=1.6, life=0.45, loop=False, position=(0, 0, 0)):
    return {"name": name, "position": list(position), "components": [{"type": "ParticleSystem", "fields": {
        "duration": 1.0, "loop": loop, "playOnEnable": True, "lifetime": life, "speed": speed,
        "particleSize": size, "burst": burst, "rate": rate, "startColor": color, "endColor": end or color + "00",
        "sortingOrder": 6}}]}


def beam(name, width, end_width, start, end, along_forward, order=5):
    """A beam grows along its own +x; one turned a quarter to the left grows along the object's forward."""
    o = {"name": name, "components": [{"type": "LineRenderer", "fields": {
        "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": False, "startWidth": width, "endWidth": end_width,
        "colorGradient": {"start": start, "end": end}, "sortingOrder": order}}]}
    if along_forward:
        o["rotation"] = [0, -90, 0]
    return o


def look(children):
    """Everything the object shows: hidden while the object waits idle, shown by its clip."""
    return {"name": "Look", "children": children}


def skill_root(num, children, name=None):
    return {"kind": "template", "root": {
        "name": name or "Skill%02d" % num,
        "components": [
            {"type": "Animator", "fields": {"controller": SKILL_CONTROLLER}},
            {"type": "AttObjAnimEvent"},
            {"type": "PooledInstance", "fields": {"lifeTime": LIFETIME}}],
        "children": children}}


def ev(t, handler, arg=None):
    e = {"time": round(t, 4), "handler": handler}
    if isinstance(arg, str):
        e["string"] = arg
    elif isinstance(arg, int):
        e["int"] = arg
    elif isinstance(arg, float):
        e["float"] = arg
    return e


def shown(length, events, curves=()):
    return {"length": length, "events": sorted(events, key=lambda e: e["time"]),
            "curves": [curve("Look", "active", [key_flag(0, True)])] + list(curves)}


def key_flag(t, on):
    return {"time": round(t, 4), "value": on}


def pulse_scale(path, base, times, grow=1.35):
    keys = []
    for i, t in enumerate(times):
        s = base * (grow if i % 2 else 1.0)
        keys.append(key(t, (s, s, s)))
    return curve(path, "scale", keys)


# The kinds of skill object, each with its own look and clip.

def laser(num, main, core, twin=False):
    beams = [beam("Beam", 0.24, 0.14, main, core, True), beam("Core", 0.09, 0.05, "#FFFFFF", core, True, order=6)]
    if twin:
        b2 = beam("Beam2", 0.16, 0.1, core, main, True)
        b2["position"] = [0, 0.22, 0]
        beams.append(b2)
    children = [look([mesh("Muzzle", "Sphere", (0.34, 0.34, 0.34), main, order=6),
                      sparks("Glow", main, rate=30, burst=6, size=0.1, speed=0.8, life=0.3, loop=True)]
                     + beams)]
    hits = [ev(t, "ObjectAttack", "20|SN") for t in (0.8, 1.05, 1.3, 1.55, 1.8)]
    clip = shown(2.3, [ev(0, "StartHitvision"), ev(0.75, "CamShakeBig"), ev(2.2, "ForceReturn")] + hits,
                 [pulse_scale("Look/Muzzle", 1.0, [0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.1])])
    return skill_root(num, children), clip


def pulse(num, main, core, back_cam=False):
    children = [look([mesh("Orb", "Sphere", (0.46, 0.46, 0.46), main, order=6),
                      mesh("OrbCore", "Sphere", (0.24, 0.24, 0.24), "#FFFFFF", order=7),
                      beam("Beam", 0.42, 0.3, main, core, False),
                      beam("Core", 0.16, 0.1, "#FFFFFF", core, False, order=6),
                      sparks("Spray", core, rate=40, burst=10, size=0.12, speed=2.2, life=0.35, loop=True)])]
    events = [ev(0, "StartGamehameha"), ev(0.25, "CamShakeBig"), ev(1.75, "ForceReturn")]
    events += [ev(t, "ObjSpecialAttHit", "18|N1") for t in (0.25, 0.5, 0.75, 1.0, 1.25)]
    if back_cam:
        events.append(ev(1.45, "ObjAttackBackCam", "40|N2"))
    clip = shown(1.8, events, [pulse_scale("Look/Orb", 1.0, [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5])])
    return skill_root(num, children), clip


def projectile(num, main, trail):
    ball = {"name": "Projectile", "children": [
        mesh("Ball", "Sphere", (0.36, 0.36, 0.36), main, order=6),
        mesh("Shine", "Sphere", (0.16, 0.16, 0.16), "#FFFFFF", position=(-0.05, 0.06, -0.12), order=7),
        sparks("Trail", trail, rate=60, burst=4, size=0.14, speed=0.5, life=0.4, loop=True)]}
    children = [ball, look([mesh("Flash", "Sphere", (0.5, 0.5, 0.5), trail, order=5)])]
    clip = shown(1.4, [ev(0.15, "ThrowWonkiok"), ev(0.85, "ObjAttackBackCam", "60|N2"), ev(1.3, "ForceReturn")],
                 [curve("Look/Flash", "scale", [key(0, (0.2, 0.2, 0.2)), key(0.15, (1.2, 1.2, 1.2)), key(0.3, (0, 0, 0))])])
    return skill_root(num, children), clip


# Where the storm's clones stand around the object (the attacker's hand), feet on the ground;
# turned so that, with the quarter turn the storm gives each clone, they face the enemy.
STORM_POSITIONS = [(-0.55, -1.0, 0.7), (0.15, -1.0, 1.1), (-1.0, -1.0, 1.3), (0.55, -1.0, 0.55)]


def storm(num, aura):
    children = [{"name": "Pos%02d" % (i + 1), "position": list(p), "rotation": [0, 90, 0]} for i, p in enumerate(STORM_POSITIONS)]
    children.append(look([mesh("Aura", "Box", (2.6, 0.04, 1.6), aura, position=(-0.2, -0.98, 0.9), order=1),
                          sparks("Rise", aura, rate=35, burst=10, size=0.12, speed=1.0, life=0.6,
                                 loop=True, position=(-0.2, -0.8, 0.9))]))
    events = [ev(0, "SetPunchStorm"), ev(1.0, "StormAllMove"), ev(1.05, "ObjSpecialAttHit", "20|N2"),
              ev(1.05, "CamShakeBig"), ev(1.7, "ForceReturn")]
    for i, t in enumerate((0.25, 0.4, 0.55, 0.7)):
        events += [ev(t, "StormNextMove", i + 1), ev(t + 0.05, "ObjSpecialAttHit", "12|SN")]
    return skill_root(num, children, name="Skill%02d Storm99" % num), shown(1.8, events)


# Where the scattered strikes fall, from the attacker's hand toward the enemy's body.
STRIKES = [(1.1, -0.3, 0.2), (1.4, 0.1, 0.3), (1.25, -0.5, 0.25), (1.55, -0.2, 0.35)]


def scattered(num, main, trail, bolts=False):
    parts = []
    curves = []
    events = [ev(1.5, "ForceReturn")]
    for i, (x, y, z) in enumerate(STRIKES):
        name = "Strike%d" % (i + 1)
        land = 0.3 + 0.25 * i
        if bolts:
            parts.append(mesh(name, "Box", (0.08, 1.6, 0.08), main, position=(x, y + 0.8, z), order=6))
            curves.append(curve("Look/" + name, "scale", [key(0, (0, 0, 0)), key(land - 0.02, (0, 0, 0)),
                                                          key(land, (1.4, 1, 1.4)), key(land + 0.18, (0, 1, 0))]))
        else:
            parts.append(mesh(name, "Sphere", (0.26, 0.26, 0.26), main, order=6))
            curves.append(curve("Look/" + name, "position", [key(0, (x - 0.6, y + 2.4, z)), key(land - 0.3, (x - 0.6, y + 2.4, z)),
                                                             key(land, (x, y, z)), key(land + 0.2, (x, y, z))]))
            curves.append(curve("Look/" + name, "scale", [key(land, (1, 1, 1)), key(land + 0.2, (0, 0, 0))]))
        parts.append(sparks("Burst%d" % (i + 1), trail, burst=16, size=0.12, speed=2.0, life=0.35, position=(x, y, z)))
        curves.append(curve("Look/Burst%d" % (i + 1), "active", [key_flag(0, False), key_flag(land, True)]))
        events.append(ev(land, "ObjSpecialAttHit", "15|SN"))
    events.append(ev(0.3, "CamShakeBig"))
    return skill_root(num, [look(parts)]), shown(1.55, events, curves)


def nova(num, main, ring):
    children = [look([mesh("Orb", "Sphere", (1, 1, 1), main, order=3),
                      mesh("Ring", "Box", (1, 0.05, 1), ring, order=4),
                      sparks("Burst", ring, burst=28, size=0.16, speed=3.0, life=0.5)])]
    grow = [key(0, (0.1, 0.1, 0.1)), key(0.4, (2.2, 2.2, 2.2)), key(0.7, (2.6, 2.6, 2.6)), key(0.9, (0, 0, 0))]
    ring_keys = [key(0, (0.2, 1, 0.2)), key(0.5, (3.6, 1, 3.6)), key(0.8, (0, 1, 0))]
    clip = shown(1.0, [ev(0.4, "ObjAttackBackCam", "50|N2"), ev(0.4, "CamShakeBig"), ev(0.95, "ForceReturn")],
                 [curve("Look/Orb", "scale", grow), curve("Look/Ring", "scale", ring_keys)])
    return skill_root(num, children), clip


# Skill number → its look: the kind of object, its main and second colour, and the kind's
# options. The colour family follows the skill's own (red, blue, yellow). The skills' preview
# clips (make_skill_videos.py) draw the same looks.
SKILL_LOOKS = {
    1: ("laser", "#FF3B30", "#FFB199", {}),
    2: ("pulse", "#2F7BFF", "#9CE3FF", {}),
    3: ("projectile", "#FFD60A", "#FFF3A0", {}),
    4: ("storm", "#FF6A3D", None, {}),
    5: ("scattered", "#A8E6FF", "#E6FAFF", {}),
    6: ("nova", "#FFC83D", "#FFF0B0", {}),
    7: ("laser", "#FF2D95", "#FFC2E2", {"twin": True}),
    8: ("projectile", "#24E0FF", "#C4F6FF", {}),
    9: ("scattered", "#FFF36B", "#FFFFFF", {"bolts": True}),
    10: ("pulse", "#FF5A1F", "#FFD0A0", {}),
    11: ("storm", "#35D0FF", None, {}),
    12: ("laser", "#FFB000", "#FFF1B8", {}),
    13: ("scattered", "#FF7A00", "#FFD36B", {}),
    14: ("pulse", "#4D6BFF", "#E0E8FF", {"back_cam": True}),
}

KINDS = {"laser": laser, "pulse": pulse, "projectile": projectile, "storm": storm, "scattered": scattered, "nova": nova}


def skill_object(num):
    kind, main, second, options = SKILL_LOOKS[num]
    colours = (main,) if second is None else (main, second)
    return KINDS[kind](num, *colours, **options)


def skills():
    states = [{"name": "Idle", "clip": "Animations/Skills/Idle"}]
    any_state = []
    write("Animations/Skills/Idle.clip", {"length": 0.1, "curves": [curve("Look", "active", [key_flag(0, False)])]})
    for num in range(1, SKILLS + 1):
        name = "Skill%02d" % num
        template, clip = skill_object(num)
        write("Prefabs/Skills/%s.json" % name, template)
        write("Animations/Skills/%s.clip" % name, clip)
        states.append({"name": name, "clip": "Animations/Skills/" + name, "transitions": [{"to": "Idle", "exit": True}]})
        any_state.append({"to": name, "trigger": "activate", "when": {"int": "skillNum", "equals": num}})
    write(SKILL_CONTROLLER + ".controller", {"ints": ["skillNum"], "triggers": ["activate"], "defaultState": "Idle",
                                             "states": states, "anyState": any_state})


# ---------------------------------------------------------------- clone storm

# The clones are copies of a hero model; these paths are that model's rig.
CLONE_RIG = "Rig"
CLONE_ARMS = ["Rig/Hips/UpperChest/RightUpperArm", "Rig/Hips/UpperChest/LeftUpperArm"]


def clone_storm():
    write("Materials/LightMaterial.json", {"kind": "material", "color": [0.78, 0.97, 1.0, 0.82], "replacesColor": True})
    write("Animations/CharacterClone/Idle.clip", {"length": 0.6, "loop": True, "curves": [
        curve(CLONE_RIG, "position", [key(0, (0, 0, 0)), key(0.3, (0, 0.05, 0)), key(0.6, (0, 0, 0))])]})
    punch = [curve(CLONE_RIG, "position", [key(0, (0, 0, 0)), key(0.06, (0.35, 0.04, 0)), key(0.3, (0, 0, 0))])]
    for i, arm in enumerate(CLONE_ARMS):
        d = 0.06 + 0.05 * i
        punch.append(curve(arm, "position", [key(0, (0, 0, 0)), key(d, (0.34, 0.14, 0)), key(0.3, (0, 0, 0))]))
    write("Animations/CharacterClone/Punch.clip", {"length": 0.3, "curves": punch})
    write("Animators/CharacterClone.controller", {
        "triggers": ["07"], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Animations/CharacterClone/Idle"},
                   {"name": "Punch", "clip": "Animations/CharacterClone/Punch", "transitions": [{"to": "Idle", "exit": True}]}],
        "anyState": [{"to": "Punch", "trigger": "07"}]})


def main():
    camera_rig()
    skills()
    clone_storm()


if __name__ == "__main__":
    parse_args(__doc__)
    main()
