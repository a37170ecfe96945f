#!/usr/bin/env python3
"""Writes the battle characters' designer data: a model template per hero of the character table and
per enemy name, the model and position animator controllers with their clips, the extra particles
the clips play, and the ModelCheck scene that shows a few models side by side. It writes into
assets/, or the folder given as --out; what it writes is committed.

Layout the battle expects of a combatant (the scene builds the combatant object itself):
  combatant object: CharController, CharPosAnimEvent and an Animator with "Animators/CharPos"
                    (its clips move the child "PosAnim"); the hero unturned on the left, the
                    enemy on the right turned 180 degrees about y
    PosAnim         the model instance lies here
Models stand on their feet at the local origin looking along local +x, seen by a camera that
looks along +z; an enemy model is built with its camera side at local +z, so that it shows
that side once turned. They are about 1.7 units tall."""
import csv
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args, source  # noqa: E402
from json_file import dump  # noqa: E402
import make_skill_assets  # noqa: E402

SKILLS = 14            # skill indices 1..14 (SkillData numbers 11001..11014)
ENEMY_NUMBERS = 11     # the enemy side loads numbers 1..11 of each colour
POS_MOVE_SKILLS = [3, 10, 12, 13, 14, 15, 16]  # skill indices that also move the combatant

# Hit types: normal ones keep the combo going, the rest finish an attack.
NORMAL_HITS = {"NR", "SN", "FT", "N1", "N2", "N3"}


def r3(v):
    return [round(float(x), 4) for x in v]


# ---------------------------------------------------------------------------- shapes

BOX, SPHERE, CAPSULE = "Box", "Sphere", "Capsule"
OUTLINE = "#1A1420"


def node(name, pos=(0, 0, 0), children=(), components=(), rot=None, layer=None):
    o = {"name": name, "position": r3(pos)}
    if rot is not None:
        o["rotation"] = r3(rot)
    if layer:
        o["layer"] = layer
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def shape(kind, size, color, center=(0, 0, 0)):
    return {"type": "MeshRenderer", "fields": {"shape": kind, "size": r3(size), "center": r3(center), "color": color}}


def part(name, kind, size, color, pos=(0, 0, 0), outline=0.0, children=()):
    """A shape; with an outline, a dark copy a little larger just behind it."""
    kids = list(children)
    if outline:
        grown = [s + outline for s in size]
        kids.insert(0, node(name + "Line", (0, 0, 0.03), components=[shape(kind, grown, OUTLINE)]))
    return node(name, pos, kids, [shape(kind, size, color)])


# ---------------------------------------------------------------------------- bodies

# Child paths of the animated parts, the same on every model (clips animate these).
RIG = "Rig"
CHEST = "Rig/Hips/UpperChest"
R_ARM = CHEST + "/RightUpperArm"
L_ARM = CHEST + "/LeftUpperArm"
R_HAND = R_ARM + "/RightLowerArm/RightHand"
WEAPON = R_HAND + "/Weapon"
R_LEG = "Rig/RightLeg"
HEAD = CHEST + "/Head"

BONES = [
    ("Head", HEAD),
    ("UpperChest", CHEST),
    ("LeftLowerArm", L_ARM + "/LeftLowerArm"),
    ("RightLowerArm", R_ARM + "/RightLowerArm"),
    ("LeftHand", L_ARM + "/LeftLowerArm/LeftHand"),
    ("RightHand", R_HAND),
    ("RightThumbProximal", R_HAND + "/RightThumbProximal"),
    ("LeftFoot", "Rig/LeftLeg/LeftFoot"),
    ("RightFoot", "Rig/RightLeg/RightFoot"),
]


def eyes(white, pupil, size=1.0):
    """Two eyes on the side of the head that faces the camera, looking ahead."""
    out = []
    for i, x in enumerate((0.07, 0.2)):
        ex = x
        out.append(node("Eye%d" % (i + 1), (ex, 0.03, -0.24), [
            node("Pupil", (0.025, -0.005, -0.03), components=[shape(SPHERE, [0.075 * size] * 3, pupil)])],
            [shape(SPHERE, [0.135 * size] * 3, white)]))
    return out


def weapon_parts(kind, c):
    """The weapon held in the right hand, blade up at rest; `c` is the look's colours."""
    metal, grip, accent = c["metal"], c["grip"], c["accent"]
    if kind == "sword":
        return [part("Blade", BOX, [0.07, 0.62, 0.03], metal, (0, 0.38, 0), 0.03),
                part("Guard", BOX, [0.22, 0.05, 0.05], accent, (0, 0.06, 0))]
    if kind == "greatsword":
        return [part("Blade", BOX, [0.12, 0.85, 0.04], metal, (0, 0.5, 0), 0.03),
                part("Guard", BOX, [0.3, 0.07, 0.06], accent, (0, 0.06, 0))]
    if kind == "spear":
        return [part("Shaft", BOX, [0.04, 1.0, 0.04], grip, (0, 0.3, 0)),
                part("Tip", SPHERE, [0.13] * 3, metal, (0, 0.84, 0), 0.03)]
    if kind == "axe":
        return [part("Shaft", BOX, [0.05, 0.7, 0.04], grip, (0, 0.25, 0)),
                part("Head", BOX, [0.26, 0.22, 0.04], metal, (0.08, 0.52, 0), 0.03)]
    if kind == "hammer":
        return [part("Shaft", BOX, [0.05, 0.65, 0.04], grip, (0, 0.22, 0)),
                part("Head", BOX, [0.3, 0.2, 0.2], metal, (0, 0.55, 0), 0.03)]
    if kind == "staff":
        return [part("Shaft", BOX, [0.05, 0.95, 0.04], grip, (0, 0.3, 0)),
                part("Orb", SPHERE, [0.2] * 3, accent, (0, 0.82, 0), 0.03)]
    if kind == "club":
        return [part("Club", CAPSULE, [0.16, 0.6, 0.16], grip, (0.02, 0.3, 0), 0.03)]
    if kind == "claw":
        return [part("Claw", BOX, [0.05, 0.22, 0.03], metal, (0.05, 0.1, 0)),
                part("Claw2", BOX, [0.05, 0.18, 0.03], metal, (0.1, 0.06, 0))]
    raise ValueError(kind)


def character(name, kind, c, weapon, head_extras=(), body_extras=(), scale=1.0, shield=False):
    """One model of `kind` "Hero" or "Enemy", looking along local +x; `c` holds its colours."""
    skin, cloth, trim, legs, boots = c["skin"], c["cloth"], c["trim"], c["legs"], c["boots"]

    def arm(side, x, z):
        lower = side + "LowerArm"
        hand_kids = [node("RightThumbProximal", (0.03, 0.03, -0.05))] if side == "Right" else []
        if side == "Right":
            hand_kids.append(node("Weapon", (0, 0, -0.06), weapon_parts(weapon, c)))
        elif shield:
            hand_kids.append(part("Shield", BOX, [0.08, 0.42, 0.34], c["accent"], (0.06, 0.02, 0.02), 0.03))
        return node(side + "UpperArm", (x, 0.02, z), [
            part("Sleeve", CAPSULE, [0.15, 0.26, 0.15], cloth, (0, -0.08, 0)),
            node(lower, (0.03, -0.2, 0), [
                part("Forearm", CAPSULE, [0.13, 0.2, 0.13], skin, (0, -0.05, 0)),
                node("EyeCenter", (0.05, -0.08, 0)),
                node(side + "Hand", (0.04, -0.15, 0), hand_kids,
                     [shape(SPHERE, [0.15] * 3, c["glove"])]),
            ]),
        ])

    def leg(side, x, z):
        return node(side + "Leg", (x, 0.3, z), [
            part("Thigh", CAPSULE, [0.17, 0.3, 0.17], legs, (0, -0.04, 0)),
            node(side + "Foot", (0.05, -0.24, 0), components=[shape(BOX, [0.24, 0.1, 0.15], boots)]),
        ])

    head = node("Head", (0, 0.4, 0), [
        part("Face", SPHERE, [0.62] * 3, skin, outline=0.06),
        node("EyeCenter", (0.2, 0.03, 0)),
        *eyes(c["eyeWhite"], c["pupil"], c.get("eyeSize", 1.0)),
        *head_extras,
    ])
    chest = node("UpperChest", (0, 0.3, 0), [head, arm("Right", 0.08, -0.27), arm("Left", 0.02, 0.27)])
    hips = node("Hips", (0, 0.5, 0), [
        part("Torso", CAPSULE, [0.5, 0.6, 0.38], cloth, (0, 0.16, 0), 0.05),
        part("Belt", BOX, [0.52, 0.07, 0.4], trim, (0, -0.02, -0.01)),
        *body_extras,
        chest,
    ])
    rig = node("Rig", children=[leg("Left", -0.07, 0.12), leg("Right", 0.07, -0.12), hips])
    bones = [{"bone": b, "target": {"ref": p}} for b, p in BONES]
    root = node(name, (0, 0, 0), [
        node("Shadow", (0, 0.01, 0.05), components=[shape(BOX, [0.8, 0.03, 0.3], "#00000060")]),
        rig,
        node("OnTarget", (0, 0.8, 0)),
        node("DmgTxtLoc", (0, 1.85, 0)),
    ], [
        {"type": "Animator", "fields": {"controller": "Animators/%sModel" % kind}},
        {"type": "HumanoidBones", "fields": {"bones": bones}},
        {"type": "CharAnimEvent"},
    ])
    if scale != 1.0:
        rig["scale"] = [scale, scale, scale]
    if kind == "Enemy":
        mirror_z(root)
    set_layer(root, "Player" if kind == "Hero" else "Enemy")
    return root


def mirror_z(o):
    """The enemy's combatant is turned 180 degrees about y: what must face the camera is built
    on the local +z side."""
    if "position" in o:
        o["position"][2] = -o["position"][2]
    for c in o.get("components", []):
        if "center" in c.get("fields", {}):
            c["fields"]["center"][2] = -c["fields"]["center"][2]
    for k in o.get("children", []):
        mirror_z(k)


def set_layer(o, layer):
    o["layer"] = layer
    for k in o.get("children", []):
        set_layer(k, layer)


# ---------------------------------------------------------------------------- heroes

SKIN = "#F2C9A0"
HERO_LOOKS = [
    # cloth, trim, hair, weapon, extra
    ("#3E9E5A", "#E8E0C8", "#5A3A22", "sword", "cape"),
    ("#7B4FB8", "#E0D0F0", "#E8E8F0", "staff", "hat"),
    ("#2E9C9C", "#D8F0EC", "#2A2A2A", "spear", "band"),
    ("#A06A3C", "#F0D8B0", "#C85A1E", "axe", "horns"),
    ("#E07AA8", "#FFFFFF", "#F0E0A0", "hammer", "bow"),
    ("#4C5A6E", "#C0C8D8", "#101018", "sword", "mask"),
    ("#EEEEF2", "#8AC8E8", "#B0B8C8", "greatsword", "helmet"),
    ("#2E6B3A", "#E8C860", "#E8E8E8", "spear", "cape"),
    ("#6A2E52", "#E8C860", "#F5F5F5", "sword", "helmet"),
    ("#1E1E2A", "#F0C030", "#F0C030", "greatsword", "crown"),
]


def hero_extras(kind, hair, trim):
    head = [node("Hair", (-0.05, 0.08, 0.05), components=[shape(SPHERE, [0.66] * 3, hair)])]
    body = []
    if kind == "cape":
        body.append(part("Cape", BOX, [0.36, 0.7, 0.05], trim, (-0.2, 0.1, 0.22)))
    elif kind == "hat":
        head += [part("HatBrim", BOX, [0.8, 0.06, 0.7], hair, (0, 0.26, 0), 0.03),
                 part("HatTop", CAPSULE, [0.36, 0.42, 0.36], "#4A2E80", (-0.04, 0.45, 0.02), 0.03)]
    elif kind == "band":
        head.append(part("Band", BOX, [0.64, 0.08, 0.64], trim, (0, 0.14, 0)))
    elif kind == "horns":
        head += [part("HornA", CAPSULE, [0.09, 0.26, 0.09], "#F0E6D0", (-0.12, 0.34, -0.12), 0.02),
                 part("HornB", CAPSULE, [0.09, 0.26, 0.09], "#F0E6D0", (0.1, 0.34, -0.12), 0.02)]
    elif kind == "bow":
        head.append(part("Bow", BOX, [0.26, 0.14, 0.06], "#D0306A", (-0.18, 0.26, -0.16), 0.03))
    elif kind == "mask":
        head.append(part("Mask", BOX, [0.5, 0.16, 0.04], "#2A2A38", (0.1, -0.14, -0.28)))
    elif kind == "helmet":
        head.append(part("Helmet", SPHERE, [0.68, 0.68, 0.68], trim, (-0.04, 0.14, 0.04), 0.03))
        head.append(part("Crest", BOX, [0.06, 0.22, 0.3], "#E04060", (-0.02, 0.5, 0.02)))
    elif kind == "crown":
        head.append(part("Crown", BOX, [0.44, 0.14, 0.44], "#F0C030", (0, 0.32, 0), 0.03))
        body.append(part("Cape", BOX, [0.38, 0.72, 0.05], "#7A1E2E", (-0.2, 0.1, 0.22)))
    return head, body


def heroes():
    with open(source("Datas", "CharacterData.csv"), encoding="utf-8-sig") as f:
        numbers = [int(row["Number"]) for row in csv.DictReader(f) if row.get("Number", "").strip()]
    for i, num in enumerate(numbers):
        cloth, trim, hair, weapon, extra = HERO_LOOKS[i % len(HERO_LOOKS)]
        c = {"skin": SKIN, "cloth": cloth, "trim": trim, "legs": "#3A3440", "boots": "#5A3A28",
             "glove": "#8A5A34", "eyeWhite": "#FFFFFF", "pupil": "#1A2040",
             "metal": "#D8E0EA", "grip": "#6A4A2A", "accent": trim}
        head, body = hero_extras(extra, hair, trim)
        root = character(str(num), "Hero", c, weapon, head, body,
                         shield=extra == "helmet")
        dump(out("Prefabs", "Characters", "Heroes", "%d.json" % num),
             {"kind": "template", "root": root})
    return numbers


# ---------------------------------------------------------------------------- enemies

ENEMY_COLOURS = {  # letter: body, dark, light
    "R": ("#D8382E", "#7E1A16", "#FF9A80"),
    "B": ("#2F6FE0", "#173A8A", "#9CC4FF"),
    "Y": ("#F2C21C", "#8E6A08", "#FFF0A0"),
}
# Per model number: weapon, head extra, size.
ENEMY_KINDS = [
    ("claw", "horns", 1.0),
    ("club", "ears", 1.08),
    ("spear", "helm", 1.0),
    ("axe", "horns", 1.12),
    ("claw", "crest", 0.95),
    ("hammer", "ears", 1.15),
    ("sword", "helm", 1.05),
    ("club", "crest", 1.1),
    ("staff", "horns", 1.0),
    ("spear", "ears", 1.1),
    ("greatsword", "helm", 1.2),
]


def enemy_name(letter, n):
    return "Enemy%s%s%d" % (letter, "00" if n < 10 else "0", n)


def enemies():
    names = []
    for letter, (body, dark, light) in ENEMY_COLOURS.items():
        for n in range(1, ENEMY_NUMBERS + 1):
            weapon, extra, size = ENEMY_KINDS[n - 1]
            c = {"skin": body, "cloth": dark, "trim": light, "legs": dark, "boots": "#2A2028",
                 "glove": body, "eyeWhite": "#FFF6C0", "pupil": "#200808", "eyeSize": 1.15,
                 "metal": "#B8BCC8", "grip": "#5A3A22", "accent": light}
            head = []
            if extra == "horns":
                head += [part("HornA", CAPSULE, [0.1, 0.3, 0.1], "#F4EEDC", (0.16, 0.33, -0.1), 0.03),
                         part("HornB", CAPSULE, [0.1, 0.3, 0.1], "#F4EEDC", (-0.12, 0.33, -0.1), 0.03)]
            elif extra == "ears":
                head += [part("EarA", SPHERE, [0.22] * 3, body, (0.2, 0.24, 0.08), 0.04),
                         part("EarB", SPHERE, [0.22] * 3, body, (-0.2, 0.24, 0.08), 0.04)]
            elif extra == "helm":
                head.append(part("Helm", SPHERE, [0.7] * 3, "#5A5E6E", (-0.03, 0.12, 0.05), 0.03))
            elif extra == "crest":
                head.append(part("Crest", BOX, [0.3, 0.14, 0.06], light, (0.02, 0.34, -0.05), 0.03))
            head.append(part("Fang", BOX, [0.05, 0.07, 0.03], "#FFFFFF", (0.16, -0.15, -0.27)))
            name = enemy_name(letter, n)
            root = character(name, "Enemy", c, weapon, head, [], scale=size)
            dump(out("Prefabs", "Characters", "Enemys", name + ".json"),
                 {"kind": "template", "root": root})
            names.append(name)
    return names


# ---------------------------------------------------------------------------- clips

# The animated parts of every model clip; a clip that leaves one out still sets it to rest,
# so no pose is left over from the clip before.
POSE_PARTS = [
    (RIG, "position", (0, 0, 0)),
    (RIG, "rotation", (0, 0, 0)),
    (R_ARM, "position", (0.08, 0.02, -0.27)),
    (L_ARM, "position", (0.02, 0.02, 0.27)),
    (WEAPON, "rotation", (0, 0, -90)),  # held pointing forward
    (R_LEG, "position", (0.07, 0.3, -0.12)),
]


def model_clip(length, keys=None, events=(), loop=False, side=1):
    """`keys` maps (path, property) to [(time, value)]: position deltas added to the rest pose,
    whole rotations. `side` -1 is an enemy model, built with its camera side at local +z."""
    keys = keys or {}
    curves = []
    for path, prop, rest in POSE_PARTS:
        ks = keys.get((path, prop), [(0, (0, 0, 0) if prop == "position" else rest)])
        if path == WEAPON:
            ks = snapped(ks)
        out = []
        for t, d in ks:
            if prop == "position":
                v = (rest[0] + d[0], rest[1] + d[1], rest[2] * side + d[2])
            else:
                v = d
            out.append({"time": round(t, 4), "value": r3(v)})
        curves.append({"path": path, "property": prop, "keys": out})
    return {"length": length, "loop": loop, "events": [ev(*e) for e in events], "curves": curves}


def snapped(keys):
    """Shapes are drawn as upright rectangles around their corners, so a blade reads only
    upright or level: weapon angles snap to quarter turns, and each turn happens within the
    last 0.02 s before its key."""
    out = []
    for t, (x, y, z) in keys:
        z = 90 * round(z / 90)
        if out and out[-1][1][2] != z and t - 0.02 > out[-1][0]:
            out.append((round(t - 0.02, 4), out[-1][1]))
        out.append((t, (x, y, z)))
    return out


def ev(time, handler, arg=None):
    e = {"time": round(time, 4), "handler": handler}
    if isinstance(arg, str):
        e["string"] = arg
    elif isinstance(arg, bool) or arg is None:
        pass
    elif isinstance(arg, int):
        e["int"] = arg
    elif isinstance(arg, float):
        e["float"] = arg
    return e


def lunge(t0, t1, t2, dx=0.3, dy=0.0):
    return [(0, (0, 0, 0)), (t0, (-0.05, 0, 0)), (t1, (dx, dy, 0)), (t2, (0, 0, 0))]


# Normal attacks: the hit lands in the first frames, before the fastest combo step (0.09 s).
def normal_attacks(side):
    chop = {(RIG, "position"): lunge(0.02, 0.06, 0.26),
            (R_ARM, "position"): [(0, (0, 0.12, 0)), (0.05, (0.12, 0.02, 0)), (0.26, (0, 0, 0))],
            (WEAPON, "rotation"): [(0, (0, 0, 35)), (0.05, (0, 0, -90)), (0.2, (0, 0, -90)), (0.26, (0, 0, -90))]}
    thrust = {(RIG, "position"): lunge(0.01, 0.05, 0.26, 0.35),
              (R_ARM, "position"): [(0, (0, 0, 0)), (0.05, (0.3, 0.1, 0)), (0.26, (0, 0, 0))],
              (WEAPON, "rotation"): [(0, (0, 0, -90)), (0.22, (0, 0, -90)), (0.26, (0, 0, -90))]}
    upper = {(RIG, "position"): lunge(0.02, 0.06, 0.26, 0.25, 0.12),
             (R_ARM, "position"): [(0, (0.1, -0.1, 0)), (0.05, (0.14, 0.25, 0)), (0.26, (0, 0, 0))],
             (WEAPON, "rotation"): [(0, (0, 0, -90)), (0.05, (0, 0, 10)), (0.26, (0, 0, -90))]}
    kick = {(RIG, "position"): lunge(0.02, 0.05, 0.26, 0.2),
            (R_LEG, "position"): [(0, (0, 0, 0)), (0.05, (0.3, 0.2, 0)), (0.2, (0.3, 0.2, 0)), (0.26, (0, 0, 0))]}
    punch = {(RIG, "position"): lunge(0.02, 0.05, 0.26, 0.3),
             (L_ARM, "position"): [(0, (0, 0, 0)), (0.05, (0.32, 0.12, 0)), (0.26, (0, 0, 0))]}
    leap = {(RIG, "position"): [(0, (0, 0.1, 0)), (0.05, (0.3, 0.05, 0)), (0.27, (0, 0, 0))],
            (WEAPON, "rotation"): [(0, (0, 0, 40)), (0.04, (0, 0, -90)), (0.27, (0, 0, -90))]}
    return [
        ("Attack0", model_clip(0.28, chop, [(0.05, "MeleeAttack", "RP|60|NR")], side=side)),
        ("Attack1", model_clip(0.28, thrust, [(0.05, "MeleeAttack", "RP|60|SN")], side=side)),
        ("Attack2", model_clip(0.28, upper, [(0.05, "MeleeAttack", "RP|60|N1")], side=side)),
        ("Attack3", model_clip(0.28, kick, [(0.05, "MeleeAttack", "RK|60|N2")], side=side)),
        ("Attack4", model_clip(0.28, punch, [(0.05, "MeleeAttack", "LP|60|NR"),
                                             (0.06, "PlayExtraParticleP", "LP|2")], side=side)),
        ("Attack5", model_clip(0.28, leap, [(0.04, "MeleeAttack", "RP|60|SN")], side=side)),
    ]


# Special attacks: a wind-up, hits, exactly one finishing hit and then EndHit.
FINISHERS = ["DF", "DB", "AF", "AB", "ND", "DF", "F1", "W1", "DB", "AF", "ND", "F2", "W2", "DS"]


HIT_EVENTS = {"MeleeAttack", "ObjectAttack", "ObjSpecialAttHit", "ObjAttackBackCam"}


def skill_object_last_hit(skill):
    """When the last hit of the skill object that `skill` summons lands, in seconds after its
    summon; 0 without one. Its clip is the one its controller plays for that "skillNum"."""
    if skill not in make_skill_assets.SKILL_LOOKS:
        return 0.0
    _, clip = make_skill_assets.skill_object(skill)
    return max((e["time"] for e in clip.get("events", []) if e["handler"] in HIT_EVENTS), default=0.0)


def special(skill, side):
    grade = 1 if skill <= 6 else 2 if skill <= 11 else 3
    colour_fx = 3 + (skill - 1) % 3  # 3, 4, 5: the skill colour's flash
    t = 0.0
    events = []
    keys = {}
    if skill > 0:
        events.append((0.0, "SummonAttObj", "%02d|RP" % skill))
    events.append((0.02, "PlayExtraParticle", "RP|%d" % colour_fx))
    if grade == 2:
        events.append((0.05, "SpecialZoomOut", "PL|1.0"))
    if grade == 3:
        events.append((0.05, "DelayedSpecialSlow", "RPGP|6"))
    windup = 0.3
    hits = 2 + (grade - 1)
    spacing = 0.2
    rig = [(0, (0, 0, 0)), (windup, (-0.15, 0.05, 0))]
    arm = [(0, (0, 0, 0)), (windup, (-0.05, 0.3, 0))]
    wpn = [(0, (0, 0, -90)), (windup, (0, 0, 45))]
    t = windup
    for h in range(hits):
        t += spacing
        rig += [(t - 0.06, (0.25, 0.05 * h, 0)), (t, (0.35, 0.05 * h, 0))]
        arm += [(t - 0.06, (0.05, 0.25, 0)), (t, (0.2, 0.05, 0))]
        wpn += [(t - 0.06, (0, 0, 40)), (t, (0, 0, -90))]
        events.append((t, "MeleeAttack", "RP|%d|%s" % (40 + 10 * grade, "N1" if h % 2 == 0 else "N2")))
    # The finishing hit comes last of all, after the summoned skill object's own hits: the
    # fighter stands back and holds its guard while the object works.
    t_ready = t + spacing + 0.1
    last = skill_object_last_hit(skill)
    if last + 0.25 > t_ready:
        rig += [(t + 0.15, (0, 0, 0)), (last + 0.05, (0, 0, 0))]
        arm += [(t + 0.15, (0, 0.1, 0)), (last + 0.05, (0, 0.1, 0))]
        wpn += [(t + 0.15, (0, 0, 0)), (last + 0.05, (0, 0, 0))]
        t_ready = last + 0.25
    t = t_ready
    rig += [(t - 0.12, (-0.05, 0.35, 0)), (t, (0.4, 0, 0))]
    arm += [(t - 0.12, (0, 0.35, 0)), (t, (0.25, -0.05, 0))]
    wpn += [(t - 0.12, (0, 0, 60)), (t, (0, 0, -100))]
    events.append((t, "MeleeAttack", "RP|%d|%s" % (80 + 20 * grade, FINISHERS[(skill - 1) % len(FINISHERS)] if skill > 0 else "DF")))
    events.append((t, "PlayExtraParticleP", "NM|%d" % (1 if grade < 3 else 6)))
    events.append((t, "CamShakeBig"))
    if grade >= 2:
        events.append((t + 0.01, "ShortSlow", ""))
    end = t + 0.35
    rig += [(end, (0, 0, 0))]
    arm += [(end, (0, 0, 0))]
    wpn += [(end, (0, 0, -90))]
    events.append((end, "EndHit"))
    keys = {(RIG, "position"): rig, (R_ARM, "position"): arm, (WEAPON, "rotation"): wpn}
    return model_clip(round(end, 4), keys, events, side=side)


def enemy_attacks(side):
    out = []
    for k in range(4):
        first = 0.25 + 0.05 * k
        keys = {(RIG, "position"): [(0, (0, 0, 0)), (first - 0.12, (-0.1, 0.05, 0)), (first, (0.3, 0, 0)),
                                    (first + 0.3, (0.35, 0.08, 0)), (first + 0.45, (0.3, 0, 0)), (first + 0.75, (0, 0, 0))],
                (R_ARM, "position"): [(0, (0, 0, 0)), (first - 0.12, (0, 0.3, 0)), (first, (0.2, 0, 0)),
                                      (first + 0.3, (0, 0.3, 0)), (first + 0.45, (0.25, -0.05, 0)), (first + 0.75, (0, 0, 0))],
                (WEAPON, "rotation"): [(0, (0, 0, -90)), (first - 0.12, (0, 0, 45)), (first, (0, 0, -90)),
                                       (first + 0.3, (0, 0, 50)), (first + 0.45, (0, 0, -100)), (first + 0.75, (0, 0, -90))]}
        ap = ["RP", "RP", "LP", "RK"][k]
        finish = ["DF", "DB", "ND", "DF"][k]
        events = [(first, "MeleeAttack", "%s|50|NR" % ap),
                  (first + 0.45, "MeleeAttack", "RP|70|%s" % finish),
                  (first + 0.45, "PlayExtraParticleP", "NM|1"),
                  (first + 0.75, "EndHit")]
        if k == 3:
            events.insert(0, (0.0, "PlayExtraParticle", "EY|7"))
        out.append(("EnemyAttack%d" % k, model_clip(round(first + 0.75, 4), keys, events, side=side)))
    return out


def reactions(side):
    back = -1
    out = []
    # Hits 0..3 (random for NR and SN, 1 and 2 for N1 and N2) and 4, lifted (floating).
    for k in range(4):
        dx = back * (0.12 + 0.04 * k)
        out.append(("Hit%d" % k, model_clip(0.32, {
            (RIG, "position"): [(0, (0, 0, 0)), (0.05, (dx, 0.02 * k, 0)), (0.32, (0, 0, 0))],
            (RIG, "rotation"): [(0, (0, 0, 0)), (0.05, (0, 0, 12 if k % 2 == 0 else 8)), (0.32, (0, 0, 0))]}, side=side)))
    out.append(("Hit4", model_clip(0.5, {
        (RIG, "position"): [(0, (0, 0, 0)), (0.12, (-0.1, 0.35, 0)), (0.38, (-0.12, 0.3, 0)), (0.5, (0, 0, 0))],
        (RIG, "rotation"): [(0, (0, 0, 0)), (0.12, (0, 0, 20)), (0.5, (0, 0, 0))]}, side=side)))
    # Falls, held lying until "idle": -1 (DS) is the collapse of a finished fighter.
    def fall(length, dx, lift, angle):
        return model_clip(length, {
            (RIG, "position"): [(0, (0, 0, 0)), (length * 0.4, (dx * 0.6, lift, 0)), (length, (dx, 0.12, 0))],
            (RIG, "rotation"): [(0, (0, 0, 0)), (length * 0.5, (0, 0, angle * 0.3)), (length * 0.51, (0, 0, angle)),
                                (length, (0, 0, angle))]}, side=side)
    out.append(("Death", fall(0.6, -0.3, 0.05, 90)))
    for k in range(8):
        dx = [-0.35, -0.45, -0.3, -0.5, -0.35, -0.5, -0.6, -0.7][k]
        lift = [0.1, 0.2, 0.05, 0.25, 0.05, 0.2, 0.4, 0.5][k]
        angle = 90 if k not in (4, 6) else -90  # forward falls land face down
        out.append(("Down%d" % k, fall(0.45 + 0.05 * (k % 3), dx, lift, angle)))
    out.append(("Fly", model_clip(0.3, {
        (RIG, "rotation"): [(0, (0, 0, 0)), (0.15, (0, 0, 35)), (0.3, (0, 0, 35))],
        (R_ARM, "position"): [(0, (0, 0, 0)), (0.15, (-0.1, 0.3, 0))],
        (L_ARM, "position"): [(0, (0, 0, 0)), (0.15, (-0.1, 0.3, 0))]}, side=side)))
    out.append(("Dodge", model_clip(0.4, {
        (RIG, "position"): [(0, (0, 0, 0)), (0.1, (-0.45, 0.15, 0)), (0.3, (-0.4, 0, 0)), (0.4, (0, 0, 0))]},
        [(0.0, "PlayExtraParticle", "PL|1")], side=side)))
    out.append(("Dash", model_clip(0.4, {
        (RIG, "position"): [(0, (0, 0, 0)), (0.1, (0.05, 0.06, 0)), (0.2, (0, 0, 0)), (0.3, (0.05, 0.06, 0)), (0.4, (0, 0, 0))],
        (RIG, "rotation"): [(0, (0, 0, -10)), (0.4, (0, 0, -10))],
        (R_LEG, "position"): [(0, (0.12, 0, 0)), (0.2, (-0.12, 0.05, 0)), (0.4, (0.12, 0, 0))]}, loop=True, side=side)))
    out.append(("Next", model_clip(0.4, {
        (RIG, "position"): [(0, (0, 0, 0)), (0.2, (0, 0.2, 0)), (0.4, (0, 0, 0))]}, side=side)))
    # The revive clip ends with EndHit: that end is what clears the pending revive.
    out.append(("Revive", model_clip(0.9, {
        (RIG, "position"): [(0, (-0.3, 0.12, 0)), (0.4, (-0.1, 0.3, 0)), (0.9, (0, 0, 0))],
        (RIG, "rotation"): [(0, (0, 0, 90)), (0.4, (0, 0, 20)), (0.9, (0, 0, 0))]},
        [(0.05, "PlayExtraParticle", "PL|1"), (0.9, "EndHit")], side=side)))
    out.append(("Idle", model_clip(1.2, {
        (RIG, "position"): [(0, (0, 0, 0)), (0.6, (0, 0.025, 0)), (1.2, (0, 0, 0))],
        (R_ARM, "position"): [(0, (0, 0, 0)), (0.6, (0, 0.02, 0)), (1.2, (0, 0, 0))],
        (L_ARM, "position"): [(0, (0, 0, 0)), (0.6, (0, 0.02, 0)), (1.2, (0, 0, 0))]}, loop=True, side=side)))
    return out


def model_controller(kind, side):
    """kind "Hero" or "Enemy"; returns the controller and writes its clips."""
    clips = reactions(side)
    if kind == "Hero":
        clips += normal_attacks(side)
        clips += [("Special%02d" % s, special(s, side)) for s in range(1, SKILLS + 1)]
        clips.append(("SpecialAny", special(0, side)))
    else:
        clips += enemy_attacks(side)
    for name, clip in clips:
        dump(out("Animations", kind, name + ".clip"), clip)
    names = [n for n, _ in clips]
    back_to_idle = [{"to": "Idle", "exit": True}]
    held = {"Death", "Fly", "Idle", "Dash"} | {"Down%d" % k for k in range(8)}
    states = [{"name": n, "clip": "Animations/%s/%s" % (kind, n), **({} if n in held else {"transitions": back_to_idle})}
              for n in names]

    def on(trigger, to, value=None):
        t = {"to": to, "trigger": trigger}
        if value is not None:
            t["when"] = {"int": "actIdx", "equals": value}
        return t

    # Every trigger with an int choice ends in a plain fallback, so that no trigger is left set.
    anys = []
    if kind == "Hero":
        anys += [on("normalAttack", "Attack%d" % k, k) for k in range(6)] + [on("normalAttack", "Attack0")]
        anys += [on("specialAttack", "Special%02d" % s, s) for s in range(1, SKILLS + 1)] + [on("specialAttack", "SpecialAny")]
    else:
        anys += [on("downAttack", "EnemyAttack%d" % k, k) for k in range(4)] + [on("downAttack", "EnemyAttack0")]
    anys += [on("down", "Death", -1)] + [on("down", "Down%d" % k, k) for k in range(8)] + [on("down", "Down0")]
    anys += [on("hit", "Hit%d" % k, k) for k in range(5)] + [on("hit", "Hit0")]
    anys += [on("N3", "Hit3"), on("special", "Fly"), on("dodge", "Dodge"), on("revive", "Revive"),
             on("dash", "Dash"), on("next", "Next"), on("idle", "Idle")]
    triggers = []
    for t in anys:
        if t["trigger"] not in triggers:
            triggers.append(t["trigger"])
    controller = {"ints": ["actIdx"], "triggers": triggers, "defaultState": "Idle", "states": states, "anyState": anys}
    dump(out("Animators", kind + "Model.controller"), controller)


# ---------------------------------------------------------------------------- position clips

def pos_clip(length, keys, events=(), loop=False):
    """Moves the combatant's child "PosAnim"; every clip ends with it back home."""
    pk = keys.get("position", [(0, (0, 0, 0))])
    rk = keys.get("rotation", [(0, (0, 0, 0))])
    return {"length": length, "loop": loop, "events": [ev(*e) for e in events], "curves": [
        {"path": "PosAnim", "property": "position",
         "keys": [{"time": round(t, 4), "value": r3(d)} for t, d in pk]},
        {"path": "PosAnim", "property": "rotation",
         "keys": [{"time": round(t, 4), "value": r3(d)} for t, d in rk]}]}


def position_controller():
    clips = [("Idle", pos_clip(0.5, {}, loop=True))]
    # "enter": the next enemy runs in from behind its home (local -x: its combatant is turned); it stands ready well within 0.6 s.
    clips.append(("Enter", pos_clip(0.5, {"position": [(0, (-2.6, 0, 0)), (0.3, (-0.4, 0.25, 0)), (0.42, (0, 0, 0)),
                                                       (0.5, (0, 0, 0))]},
                                    [(0.42, "HitGround")])))
    for s in POS_MOVE_SKILLS:
        h = 0.4 + 0.05 * (s % 4)
        clips.append(("Attack%02d" % s, pos_clip(1.2, {"position": [
            (0, (0, 0, 0)), (0.3, (0, 0, 0)), (0.55, (0.3, h, 0)), (0.8, (0.4, 0, 0)), (1.2, (0, 0, 0))]},
            [(0.8, "CamShake")])))
    # Knocked back: fly and wall throw the fighter and let it come back on its own.
    for i in range(2):
        far = 1.2 + 0.4 * i
        clips.append(("Fly%d" % i, pos_clip(1.0, {"position": [
            (0, (0, 0, 0)), (0.25, (-far * 0.6, 0.6 + 0.2 * i, 0)), (0.5, (-far, 0, 0)), (1.0, (0, 0, 0))]},
            [(0.0, "SetFly"), (0.5, "SetDown"), (0.5, "CamShake")])))
        clips.append(("Wall%d" % i, pos_clip(0.9, {"position": [
            (0, (0, 0, 0)), (0.15, (-far, 0.2, 0)), (0.3, (-far, 0, 0)), (0.9, (0, 0, 0))]},
            [(0.15, "CamShakeBig"), (0.15, "SetForceDownBack")])))
    clips.append(("Float", pos_clip(0.8, {"position": [(0, (0, 0, 0)), (0.3, (-0.2, 0.5, 0)), (0.8, (0, 0, 0))]},
                                    [(0.0, "SetFloat")])))
    clips.append(("Fall", pos_clip(0.7, {"position": [(0, (0, 0.6, 0)), (0.3, (-0.1, 0, 0)), (0.7, (0, 0, 0))]},
                                   [(0.3, "SetBoundDown"), (0.3, "CamShake")])))
    for name, clip in clips:
        dump(out("Animations", "CharPos", name + ".clip"), clip)

    def on(trigger, to, value=None):
        t = {"to": to, "trigger": trigger}
        if value is not None:
            t["when"] = {"int": "posIdx", "equals": value}
        return t

    anys = [on("attack", "Attack%02d" % s, s) for s in POS_MOVE_SKILLS] + [on("attack", "Idle")]
    anys += [on("fly", "Fly0", 0), on("fly", "Fly1", 1), on("fly", "Fly0"),
             on("wall", "Wall0", 0), on("wall", "Wall1", 1), on("wall", "Wall0"),
             on("float", "Float"), on("fall", "Fall"), on("enter", "Enter"), on("idle", "Idle")]
    triggers = []
    for t in anys:
        if t["trigger"] not in triggers:
            triggers.append(t["trigger"])
    states = [{"name": n, "clip": "Animations/CharPos/%s" % n,
               **({} if n == "Idle" else {"transitions": [{"to": "Idle", "exit": True}]})} for n, _ in clips]
    dump(out("Animators", "CharPos.controller"),
         {"ints": ["posIdx"], "triggers": triggers, "defaultState": "Idle", "states": states, "anyState": anys})


# ---------------------------------------------------------------------------- particles

# Extra effects the clips play ("Particle" + two digits; 17 and 18, the battle's own, come from
# make_hit_assets.py).
PARTICLES = {
    1: dict(duration=0.5, lifetime=0.5, speed=2.5, particleSize=0.22, burst=14, startColor="#FFFFFF", endColor="#FFE08000"),
    2: dict(duration=0.3, lifetime=0.3, speed=3.5, particleSize=0.15, burst=10, startColor="#FFF4C0", endColor="#FF804000"),
    3: dict(duration=0.6, lifetime=0.45, speed=1.2, particleSize=0.2, burst=12, rate=20, startColor="#FF6A50", endColor="#FF000000"),
    4: dict(duration=0.6, lifetime=0.45, speed=1.2, particleSize=0.2, burst=12, rate=20, startColor="#70A8FF", endColor="#0040FF00"),
    5: dict(duration=0.6, lifetime=0.45, speed=1.2, particleSize=0.2, burst=12, rate=20, startColor="#FFE060", endColor="#FFC00000"),
    6: dict(duration=0.8, lifetime=0.7, speed=4.0, particleSize=0.3, burst=30, startColor="#FFFFFF", endColor="#A060FF00"),
    7: dict(duration=0.4, lifetime=0.4, speed=1.5, particleSize=0.12, burst=8, startColor="#FF3030", endColor="#40000000"),
}


def particles():
    for n, f in PARTICLES.items():
        fields = {"loop": False, "playOnEnable": True, **f}
        life = round(max(f["duration"], f["lifetime"]) + 0.4, 2)
        dump(out("Prefabs", "Particles", "Particle%02d.json" % n), {"kind": "template", "root": {
            "name": "Particle%02d" % n, "components": [
                {"type": "ParticleSystem", "fields": fields},
                {"type": "PooledInstance", "fields": {"lifeTime": life}}]}})


# ---------------------------------------------------------------------------- check scene

def rebase(o, prefix):
    if isinstance(o, dict):
        if "ref" in o and isinstance(o["ref"], str):
            o["ref"] = prefix + o["ref"]
        for v in o.values():
            rebase(v, prefix)
    elif isinstance(o, list):
        for v in o:
            rebase(v, prefix)


def check_scene(hero_numbers, enemy_names):
    """Three heroes and three enemies facing each other, to look at."""
    def load(path):
        with open(out(path + ".json"), encoding="utf-8") as f:
            return json.load(f)["root"]
    objects = [{"name": "Camera", "position": [0, 0.3, -12], "components": [{"type": "Camera", "fields": {
        "fieldOfView": 40, "backgroundColor": "#3A4A6A"}}]},
        # The models' receivers read the skill table when they start.
        {"name": "GameController", "components": [{"type": "GameController"}]}]
    picks = [(hero_numbers[0], -1.4, 1.3), (hero_numbers[4], -1.6, -0.6), (hero_numbers[-1], -1.4, -2.5)]
    def place(holder, path, pos, rot=None):
        o = load(path)
        rebase(o, holder + "/" + o["name"] + "/")  # scene references start at the top
        objects.append(node(holder, pos, [o], rot=rot))
    for i, (num, x, y) in enumerate(picks):
        place("Hero%d" % i, "Prefabs/Characters/Heroes/%d" % num, (x, y, 0))
    for i, name in enumerate(["EnemyR001", "EnemyB002", "EnemyY003"]):
        place("Enemy%d" % i, "Prefabs/Characters/Enemys/" + name, (1.4, [1.3, -0.6, -2.5][i], 0), (0, 180, 0))
    for o in objects:
        set_layer(o, "Default")
    dump(out("Scenes", "ModelCheck.json"), {"kind": "scene", "objects": objects})


if __name__ == "__main__":
    parse_args(__doc__)
    nums = heroes()
    names = enemies()
    model_controller("Hero", 1)
    model_controller("Enemy", -1)
    position_controller()
    particles()
    check_scene(nums, names)
