#!/usr/bin/env python3
"""Writes the character screen's designer data: a portrait icon per hero of the character table
("Sprites/UI/HeroIcon/<number>", in the colours of the hero's model), its silhouette
("Sprites/UI/HeroIcon/Shape/<number>"), the inline sprites of the level-up texts
("Sprites/Inline/Pwr", "Sprites/Inline/Hp"), the list button template ("Prefabs/UI/CharButton") and
the popup's "lvUp" animator. It writes into assets/, or the folder given as --out; what it writes is
committed."""
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args, source  # noqa: E402
from json_file import dump  # noqa: E402
from make_buff_assets import disc, heart, line, poly, rect, render, rounded, sword, union  # noqa: E402
from make_character_assets import HERO_LOOKS, SKIN  # noqa: E402
from png_file import write_rgba  # noqa: E402

ICON_SIZE = 160
INLINE_SIZE = 64
OUTLINE = (26, 20, 32)
SHADOW = (20, 22, 34)


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hero_numbers():
    with open(source("Datas", "CharacterData.csv"), encoding="utf-8-sig") as f:
        return [int(row["Number"]) for row in csv.DictReader(f) if row.get("Number", "").strip()]


# ---------------------------------------------------------------- portraits (unit square, y down)

def weapon_shape(kind):
    """The hero's weapon over the right shoulder."""
    if kind in ("sword", "greatsword"):
        w = 0.035 if kind == "sword" else 0.05
        return sword(0.74, 0.86, 0.93, 0.2, w)
    if kind == "staff":
        return union(line(0.8, 0.95, 0.86, 0.18, 0.05), disc(0.86, 0.17, 0.07))
    if kind == "spear":
        return union(line(0.8, 0.95, 0.88, 0.14, 0.04), poly((0.84, 0.2), (0.9, 0.04), (0.93, 0.21)))
    if kind == "axe":
        return union(line(0.8, 0.95, 0.86, 0.2, 0.05), poly((0.86, 0.16), (0.99, 0.1), (0.99, 0.4), (0.85, 0.34)))
    if kind == "hammer":
        return union(line(0.8, 0.95, 0.86, 0.28, 0.05), rounded(0.76, 0.14, 0.98, 0.3, 0.03))
    return lambda x, y: False


def extra_shapes(kind, hair, trim):
    """What sets the hero's head apart: drawn over the hair."""
    if kind == "hat":
        return [(union(rounded(0.2, 0.24, 0.8, 0.3, 0.02), poly((0.34, 0.26), (0.5, 0.02), (0.66, 0.26))), hexrgb("#4A2E80"))]
    if kind == "band":
        return [(rect(0.29, 0.27, 0.71, 0.32), hexrgb(trim))]
    if kind == "horns":
        horn = hexrgb("#F0E6D0")
        return [(poly((0.3, 0.26), (0.2, 0.06), (0.38, 0.22)), horn), (poly((0.7, 0.26), (0.8, 0.06), (0.62, 0.22)), horn)]
    if kind == "bow":
        pink = hexrgb("#D0306A")
        return [(union(poly((0.62, 0.2), (0.76, 0.12), (0.76, 0.3)), poly((0.62, 0.2), (0.5, 0.12), (0.5, 0.28))), pink)]
    if kind == "mask":
        return [(rounded(0.3, 0.43, 0.7, 0.52, 0.03), hexrgb("#2A2A38"))]
    if kind == "helmet":
        return [(union(rounded(0.26, 0.14, 0.74, 0.34, 0.12), rect(0.26, 0.24, 0.32, 0.48), rect(0.68, 0.24, 0.74, 0.48)),
                 hexrgb(trim)), (rect(0.47, 0.04, 0.53, 0.18), hexrgb("#E04060"))]
    if kind == "crown":
        return [(poly((0.32, 0.26), (0.32, 0.12), (0.41, 0.2), (0.5, 0.08), (0.59, 0.2), (0.68, 0.12), (0.68, 0.26)),
                 hexrgb("#F0C030"))]
    return []


def portrait_layers(look):
    cloth, trim, hair, weapon, extra = look
    cloth, trimc, hairc, skin = hexrgb(cloth), hexrgb(trim), hexrgb(hair), hexrgb(SKIN)
    cape = extra in ("cape", "crown")
    layers = []
    if cape:
        layers.append((rounded(0.1, 0.62, 0.9, 1.1, 0.2), trimc if extra == "cape" else hexrgb("#7A1E2E")))
    layers += [
        (weapon_shape(weapon), hexrgb("#D8E0EA")),
        (rounded(0.16, 0.68, 0.84, 1.2, 0.22), cloth),            # shoulders
        (poly((0.4, 0.68), (0.5, 0.82), (0.6, 0.68)), trimc),     # collar
        (rect(0.44, 0.58, 0.56, 0.72), skin),                     # neck
        (disc(0.5, 0.2 + 0.24, 0.2), hairc),                      # hair behind the face
        (rounded(0.31, 0.3, 0.69, 0.66, 0.16), skin),             # face
        (union(rounded(0.29, 0.24, 0.71, 0.36, 0.1), rect(0.29, 0.3, 0.34, 0.44)), hairc),  # fringe
        (disc(0.42, 0.47, 0.03), hexrgb("#1A2040")),              # eyes
        (disc(0.58, 0.47, 0.03), hexrgb("#1A2040")),
        (rounded(0.45, 0.56, 0.55, 0.58, 0.01), hexrgb("#B0605A")),  # mouth
    ]
    layers += extra_shapes(extra, hair, trim)
    return layers


def silhouette(layers):
    """Every part of the portrait in one dark colour: the hero before it is owned."""
    return [(shape, SHADOW) for shape, _ in layers]


# ---------------------------------------------------------------- inline sprites

def inline_power():
    """A fist-and-blade mark: attack power."""
    return [(disc(0.5, 0.5, 0.48), (120, 30, 20)), (sword(0.3, 0.72, 0.78, 0.2, 0.07), (255, 214, 79))]


def inline_hp():
    """A heart: hit points."""
    return [(disc(0.5, 0.5, 0.48), (40, 80, 40)), (heart(0.5, 0.42, 0.3), (255, 90, 100))]


# ---------------------------------------------------------------- the list button

def r_(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
                                                "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def img(color, sprite=None, raycast=False, enabled=True):
    c = {"type": "Image", "fields": {"color": color, "raycastTarget": raycast}}
    if sprite:
        c["fields"]["sprite"] = sprite
    if not enabled:
        c["enabled"] = False
    return c


def txt(value, size, color="#FFFFFFFF", align="MiddleCenter", bold=True, enabled=True):
    c = {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "bold": bold, "color": color,
                                    "raycastTarget": False}}
    if not enabled:
        c["enabled"] = False
    return c


def o(name, components, children=(), active=True):
    d = {"name": name, "layer": "UI", "components": components}
    if children:
        d["children"] = list(children)
    if not active:
        d["active"] = False
    return d


BUTTON_W, BUTTON_H = 240, 330


def char_button():
    """A hero card: grade colour, portrait, level, power, HP and the card bar."""
    stretch = r_((0, 0), (1, 1), size=(0, 0))
    bar = o("Slider", [r_((0.5, 0), pos=(0, 34), size=(212, 40))], [
        o("Back", [r_((0, 0), (1, 1), size=(0, 0)), img("#0D1220E6")]),
        o("FillMask", [r_((0, 0), (1, 1), size=(-6, -6))], [
            o("FillArea", [r_((0, 0), (1, 1), size=(0, 0))], [
                o("Fill", [r_((0, 0), (1, 1), size=(0, 0)), img("#4FC3F7FF")]),
            ]),
        ]),
        o("TextCollectCnt", [r_((0, 0), (1, 1), size=(0, 0)), txt("0/1", 28)]),
    ])
    return {"kind": "template", "root": o("CharButton", [
        r_(size=(BUTTON_W, BUTTON_H)), {"type": "Button"}], [
        o("BgButton_Pushed", [r_((0, 0), (1, 1), size=(16, 16)), img("#FFF176FF", enabled=False)]),
        o("BgButton", [stretch, img("#9E9E9EFF", raycast=True)]),
        o("IconBack", [r_((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(180, 180)), img("#00000040")]),
        o("ItemIcon", [r_((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(180, 180)), img("#FFFFFFFF")]),
        o("Text_Level", [r_((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -2), size=(-16, 40)), txt("Lv.0", 32, align="MiddleLeft")]),
        o("TextSelected", [r_((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -2), size=(-16, 40)),
                           txt("E", 32, "#FFF176FF", align="MiddleRight", enabled=False)]),
        o("StatIcons", [r_((0.5, 0), pos=(0, 88), size=(220, 44))], [
            o("PwrIcon", [r_((0, 0.5), pos=(20, 0), size=(34, 34)), img("#FFFFFFFF", "Sprites/Inline/Pwr")]),
            o("HpIcon", [r_((0.5, 0.5), pos=(10, 0), size=(34, 34)), img("#FFFFFFFF", "Sprites/Inline/Hp")]),
        ]),
        o("Text_Power", [r_((0, 0), pivot=(0, 0.5), pos=(42, 88), size=(80, 44)), txt("0", 28, align="MiddleLeft")]),
        o("Text_HP", [r_((0.5, 0), pivot=(0, 0.5), pos=(32, 88), size=(96, 44)), txt("0", 28, align="MiddleLeft")]),
        bar,
        o("ImageUpgrade", [r_((1, 1), pos=(-34, -74), size=(52, 52)), img("#66BB6AFF", "Sprites/UI/Upgrade")], active=False),
        o("ImageBlock", [stretch, img("#000000A0")], [
            o("Lock", [r_(pos=(0, 40), size=(200, 60)), txt("NOT OWNED", 30, "#E0E0E0FF")])], active=False),
        o("ImageBadge", [r_((1, 1), pos=(-16, -16), size=(36, 36)), img("#FF3D3DFF", "Sprites/UI/Badge", enabled=False)]),
        o("BUp", [r_((0, 0.5), pos=(30, 0), size=(50, 50)), img("#43A047FF", raycast=True), {"type": "Button"}],
          [o("Label", [r_((0, 0), (1, 1), size=(0, 0)), txt("+", 36)])], active=False),
        o("BDown", [r_((1, 0.5), pos=(-30, 0), size=(50, 50)), img("#E53935FF", raycast=True), {"type": "Button"}],
          [o("Label", [r_((0, 0), (1, 1), size=(0, 0)), txt("-", 36)])], active=False),
    ])}


def upgrade_mark():
    """An upward chevron: enough cards for the next level."""
    return [(disc(0.5, 0.5, 0.48), (46, 125, 50)),
            (poly((0.5, 0.16), (0.82, 0.5), (0.64, 0.5), (0.64, 0.82), (0.36, 0.82), (0.36, 0.5), (0.18, 0.5)),
             (255, 255, 255))]


def badge_mark():
    return [(disc(0.5, 0.5, 0.48), (255, 255, 255)), (disc(0.5, 0.5, 0.38), (229, 57, 53))]


# ---------------------------------------------------------------- the popup's animator

def lvup_controller():
    """"lvUp": the popup's hero card swells and settles, in game time like the sequence."""
    def keys(points):
        return [{"time": t, "value": [s, s, 1]} for t, s in points]
    clips = {
        "Idle": (0.1, [{"path": "LevelUpWindow/Top", "property": "scale", "keys": keys([(0, 1)])}]),
        "LvUp": (0.6, [{"path": "LevelUpWindow/Top", "property": "scale",
                        "keys": keys([(0, 1), (0.15, 1.12), (0.35, 0.97), (0.6, 1)])}]),
    }
    for state, (length, curves) in clips.items():
        dump(out("Animations", "CharLvUp", state + ".clip"),
             {"length": length, "loop": False, "curves": curves})
    dump(out("Animators", "CharLvUp.controller"), {
        "triggers": ["lvUp"], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Animations/CharLvUp/Idle"},
                   {"name": "LvUp", "clip": "Animations/CharLvUp/LvUp", "transitions": [{"to": "Idle", "exit": True}]}],
        "anyState": [{"to": "LvUp", "trigger": "lvUp"}],
    })


def write_png(path, layers, size):
    write_rgba(path, size, size, render(layers, size))


def main():
    icons = out("Sprites", "UI", "HeroIcon")
    for i, number in enumerate(hero_numbers()):
        layers = portrait_layers(HERO_LOOKS[i % len(HERO_LOOKS)])
        write_png(os.path.join(icons, "%d.png" % number), layers, ICON_SIZE)
        write_png(os.path.join(icons, "Shape", "%d.png" % number), silhouette(layers), ICON_SIZE)
    write_png(out("Sprites", "Inline", "Pwr.png"), inline_power(), INLINE_SIZE)
    write_png(out("Sprites", "Inline", "Hp.png"), inline_hp(), INLINE_SIZE)
    write_png(out("Sprites", "UI", "Upgrade.png"), upgrade_mark(), INLINE_SIZE)
    write_png(out("Sprites", "UI", "Badge.png"), badge_mark(), INLINE_SIZE)
    dump(out("Prefabs", "UI", "CharButton.json"), char_button())
    lvup_controller()


if __name__ == "__main__":
    parse_args(__doc__)
    main()
