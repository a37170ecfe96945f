#!/usr/bin/env python3
"""Writes the skill screen's designer data: the skill icons "Sprites/UI/SkillIcon/Icon01" to
"Icon14" (one per "Icon" name of the skill table, a badge with a pictogram of the skill's attack in
its colours), the colour circles "Sprites/UI/CircleRed", "CircleBlu" and "CircleYel", the list
button template "Prefabs/UI/SkillButton" and the popup's level-up animator "Animators/SkillUI". It
writes into assets/, or the folder given as --out; what it writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402
from make_buff_assets import (BLUE, RED, WHITE, YELLOW, disc, line, poly, render, ring, rounded,  # noqa: E402
                              scale_keys, star, union)
from png_file import write_rgba  # noqa: E402
from stage_scene.widgets import fill, image, rect, text, ui  # noqa: E402
from stage_scene.scene import comp  # noqa: E402
from stage_scene.s83_skill_screen import card_bar  # noqa: E402

ICON_SIZE = 160
CIRCLE_SIZE = 96


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def shade(c, k):
    return tuple(int(v * k) for v in c)


# ---------------------------------------------------------------- icons: one pictogram per attack kind

def laser(main, core, twin=False):
    beams = [(0.0, 0.0)] if not twin else [(-0.09, 0.09), (0.09, -0.09)]
    layers = []
    for dx, dy in beams:
        layers += [(line(0.2 + dx, 0.8 + dy, 0.8 + dx, 0.2 + dy, 0.2 if not twin else 0.14), main),
                   (line(0.2 + dx, 0.8 + dy, 0.8 + dx, 0.2 + dy, 0.07 if not twin else 0.05), core)]
    return layers + [(disc(0.2, 0.8, 0.1), core)]


def pulse(main, core):
    return [(ring(0.5, 0.5, 0.4, 0.06), main), (ring(0.5, 0.5, 0.29, 0.06), main), (disc(0.5, 0.5, 0.17), main),
            (disc(0.5, 0.5, 0.09), core)]


def projectile(main, trail):
    tail = poly((0.22, 0.86), (0.5, 0.42), (0.62, 0.56))
    return [(tail, trail), (line(0.16, 0.78, 0.46, 0.5, 0.05), trail), (line(0.34, 0.9, 0.58, 0.62, 0.05), trail),
            (disc(0.62, 0.4, 0.2), main), (disc(0.58, 0.36, 0.08), WHITE)]


def storm(aura):
    layers = [(ring(0.5, 0.52, 0.4, 0.05), aura)]
    for cx, cy, s in ((0.28, 0.56, 0.8), (0.72, 0.56, 0.8), (0.5, 0.5, 1.0)):
        layers += [(disc(cx, cy - 0.14 * s, 0.08 * s), WHITE),
                   (rounded(cx - 0.1 * s, cy - 0.04 * s, cx + 0.1 * s, cy + 0.24 * s, 0.06 * s), aura)]
    return layers


def scattered(main, trail, bolts=False):
    layers = []
    for x, y in ((0.3, 0.3), (0.62, 0.22), (0.46, 0.56), (0.76, 0.5), (0.26, 0.7)):
        if bolts:
            layers.append((poly((x, y - 0.14), (x - 0.06, y + 0.02), (x + 0.01, y + 0.02), (x - 0.04, y + 0.16),
                                (x + 0.08, y - 0.03), (x + 0.01, y - 0.03)), main))
        else:
            layers += [(line(x - 0.12, y - 0.12, x, y, 0.035), trail), (disc(x, y, 0.06), main)]
    return layers


def nova(main, core):
    return [(star(0.5, 0.5, 0.42, 0.2, points=8), main), (star(0.5, 0.5, 0.26, 0.14, points=8), core),
            (disc(0.5, 0.5, 0.09), WHITE)]


# Icon name -> (badge colour, pictogram); each skill's own attack in its colours.
SKILL_ICONS = {
    "01": (RED, laser(hex_rgb("#FF3B30"), hex_rgb("#FFB199"))),
    "02": (BLUE, pulse(hex_rgb("#2F7BFF"), hex_rgb("#9CE3FF"))),
    "03": (YELLOW, projectile(hex_rgb("#FFD60A"), hex_rgb("#FFF3A0"))),
    "04": (RED, storm(hex_rgb("#FF6A3D"))),
    "05": (BLUE, scattered(hex_rgb("#A8E6FF"), hex_rgb("#E6FAFF"))),
    "06": (YELLOW, nova(hex_rgb("#FFC83D"), hex_rgb("#FFF0B0"))),
    "07": (RED, laser(hex_rgb("#FF2D95"), hex_rgb("#FFC2E2"), twin=True)),
    "08": (BLUE, projectile(hex_rgb("#24E0FF"), hex_rgb("#C4F6FF"))),
    "09": (YELLOW, scattered(hex_rgb("#FFF36B"), hex_rgb("#FFFFFF"), bolts=True)),
    "10": (RED, pulse(hex_rgb("#FF5A1F"), hex_rgb("#FFD0A0"))),
    "11": (BLUE, storm(hex_rgb("#35D0FF"))),
    "12": (YELLOW, laser(hex_rgb("#FFB000"), hex_rgb("#FFF1B8"))),
    "13": (RED, scattered(hex_rgb("#FF7A00"), hex_rgb("#FFD36B"))),
    "14": (BLUE, pulse(hex_rgb("#4D6BFF"), hex_rgb("#E0E8FF"))),
}


def icon(badge, pictogram):
    """A dark badge rimmed in the skill's colour, the pictogram on it."""
    return [(rounded(0.02, 0.02, 0.98, 0.98, 0.18), badge), (rounded(0.07, 0.07, 0.93, 0.93, 0.14), shade(badge, 0.28))] + pictogram


def circle(color):
    """A board circle: a lighter rim around the colour, a soft highlight."""
    light = tuple(min(255, int(v + (255 - v) * 0.45)) for v in color)
    return [(disc(0.5, 0.5, 0.48), light), (disc(0.5, 0.5, 0.4), color), (disc(0.38, 0.36, 0.1), light)]


# ---------------------------------------------------------------- the list button

BTN_W, BTN_H = 320, 400
INK = "#1B2233FF"


def skill_button():
    def dev(name, label, x):
        return ui(name, [rect((1, 1), pos=(x, -30), size=(56, 56)), image("#FFFFFFCC", raycast=True), comp("Button")],
                  [ui("Label", [fill(), text(label, 40, INK, bold=True)])], active=False)

    return ui("SkillButton", [rect(size=(BTN_W, BTN_H)), image("#00000000", raycast=True), comp("Button")], [
        ui("BgButton_Selected", [rect(size=(BTN_W, BTN_H)), image("#FFFFFFFF")], active=False),
        ui("BgButton", [rect(size=(BTN_W - 16, BTN_H - 16)), image("#555555FF")], [
            ui("ImageLight", [rect((0.5, 1), pivot=(0.5, 1), size=(BTN_W - 16, 120)), image("#FFFFFF80", "Sprites/UI/SkillScreen/ButtonLight")]),
        ]),
        ui("ItemIcon", [rect(pos=(0, 70), size=(190, 190)), image()]),
        ui("IconProperty", [rect(pos=(-100, 150), size=(64, 64)), image()]),
        # The texts stand on a dark band, readable on every colour and tier.
        ui("TextBand", [rect(pos=(0, -84), size=(BTN_W - 16, 104)), image("#00000073")]),
        ui("Text_Level", [rect(pos=(0, -60), size=(BTN_W - 30, 56)), text("Lv.0", 44, bold=True)]),
        ui("Text_Power", [rect(pos=(0, -108), size=(BTN_W - 30, 44)), text("0%", 36, "#FFE082FF", bold=True)]),
        card_bar(BTN_W - 50, 46, -160),
        ui("ImageUpgrade", [rect(pos=(108, 146), size=(60, 60)), image("#FFFFFFFF", "Sprites/UI/SkillScreen/UpgradeArrow")], active=False),
        ui("ImageBlock", [rect(size=(BTN_W - 16, BTN_H - 16)), image("#000000A0")], [
            ui("Lock", [rect(pos=(0, 70), size=(110, 110)), image("#FFFFFFFF", "Sprites/UI/SkillScreen/Lock")]),
        ], active=False),
        ui("ImageBadge", [rect((1, 1), pos=(-14, -14), size=(40, 40)), image("#FFFFFFFF", "Sprites/UI/SkillScreen/BadgeNew")]),
        dev("BUp", "+", -40),
        dev("BDown", "-", -100),
    ])


def light_strip():
    """The soft highlight across the top of a button, strongest at the top edge."""
    rows = bytearray()
    w, h = 8, 64
    for y in range(h):
        rows.append(0)
        a = int(255 * (1 - y / h) ** 1.5 * 0.9)
        rows += bytes((255, 255, 255, a)) * w
    return w, h, rows


def upgrade_arrow():
    return [(disc(0.5, 0.5, 0.48), (46, 160, 67)), (poly((0.5, 0.16), (0.8, 0.5), (0.62, 0.5), (0.62, 0.82), (0.38, 0.82),
                                                          (0.38, 0.5), (0.2, 0.5)), WHITE)]


def lock():
    return [(ring(0.5, 0.36, 0.2, 0.07), WHITE), (rounded(0.22, 0.42, 0.78, 0.86, 0.08), WHITE),
            (disc(0.5, 0.6, 0.06), (60, 60, 70)), (line(0.5, 0.6, 0.5, 0.74, 0.05), (60, 60, 70))]


def badge_new():
    return [(disc(0.5, 0.5, 0.48), (229, 57, 53)), (disc(0.5, 0.5, 0.16), WHITE)]


# ---------------------------------------------------------------- the level-up animation

def lv_up_controller():
    """"lvUp" on the popup: the card swells twice and a flash crosses it, within the 2 s wait."""
    base = "Animations/SkillUI/"
    top = "PopupWindow/Top"
    flash = "PopupWindow/Top/LvUpFlash"
    dump(out(base + "Idle.clip"), {"length": 0.1, "loop": False, "curves": [
        {"path": top, "property": "scale", "keys": scale_keys([(0, 1)])},
        {"path": flash, "property": "active", "keys": [{"time": 0, "value": False}]}]})
    dump(out(base + "LvUp.clip"), {"length": 2.0, "loop": False, "curves": [
        {"path": top, "property": "scale", "keys": scale_keys([(0, 1), (0.25, 1.08), (0.5, 1), (0.9, 1), (1.15, 1.12),
                                                               (1.45, 1), (2.0, 1)])},
        {"path": flash, "property": "active", "keys": [{"time": 0, "value": True}, {"time": 1.9, "value": False}]},
        {"path": flash, "property": "scale", "keys": scale_keys([(0, 0.2), (1.1, 0.2), (1.5, 1.3), (1.9, 1.6)])}]})
    dump(out("Animators/SkillUI.controller"), {
        "triggers": ["lvUp"], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": base + "Idle"},
                   {"name": "LvUp", "clip": base + "LvUp", "transitions": [{"to": "Idle", "exit": True}]}],
        "anyState": [{"to": "LvUp", "trigger": "lvUp"}]})


def main():
    for name, (badge, pictogram) in SKILL_ICONS.items():
        write_rgba(out("Sprites/UI/SkillIcon/Icon%s.png" % name), ICON_SIZE, ICON_SIZE,
                   render(icon(badge, pictogram), ICON_SIZE))
    for name, color in (("Red", RED), ("Blu", BLUE), ("Yel", YELLOW)):
        write_rgba(out("Sprites/UI/Circle%s.png" % name), CIRCLE_SIZE, CIRCLE_SIZE,
                   render(circle(color), CIRCLE_SIZE))
    write_rgba(out("Sprites/UI/SkillScreen/ButtonLight.png"), *light_strip())
    for name, layers, size in (("UpgradeArrow", upgrade_arrow(), 64), ("Lock", lock(), 96), ("BadgeNew", badge_new(), 48)):
        write_rgba(out("Sprites/UI/SkillScreen/%s.png" % name), size, size, render(layers, size))
    dump(out("Prefabs/UI/SkillButton.json"), {"kind": "template", "root": skill_button()})
    lv_up_controller()


if __name__ == "__main__":
    parse_args(__doc__)
    main()
