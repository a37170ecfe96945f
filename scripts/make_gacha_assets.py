#!/usr/bin/env python3
"""Writes the reveal boards' designer data: the chest and card sprites, the chest's animator ("open"
shakes the chest, throws its lid off and lets the light out; "reset" puts it away), the hero card's
animator ("reset" hides the card, "visible" pops it in) and the hero and skill card templates. It
writes into assets/, or the folder given as --out; what it writes is committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402
from png_file import write_rgba  # noqa: E402


# The card, in canvas units; the board's grid uses the same size.
CARD_W, CARD_H = 250, 330
OPEN_LENGTH = 4.3  # the chest's show lasts until the cards come out


# --- sprites: white shapes with soft edges, tinted by the images that show them

def mask(path, width, height, inside, n=4):
    rows = []
    for y in range(height):
        rows.append(0)
        for x in range(width):
            hit = sum(inside(x + (i + 0.5) / n, y + (j + 0.5) / n) for i in range(n) for j in range(n))
            rows += [255, 255, 255, round(255 * hit / (n * n))]
    write_rgba(path, width, height, rows)


def soft(path, size, alpha):
    """A white disc whose alpha follows alpha(distance from the centre, 0 at the centre, 1 at the rim)."""
    rows = []
    for y in range(size):
        rows.append(0)
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            rows += [255, 255, 255, round(255 * max(0.0, min(1.0, alpha(d))))]
    write_rgba(path, size, size, rows)


def rounded(w, h, r, inset=0):
    def inside(x, y):
        x0, y0, x1, y1 = inset, inset, w - inset, h - inset
        rr = max(r - inset, 0)
        cx = min(max(x, x0 + rr), x1 - rr)
        cy = min(max(y, y0 + rr), y1 - rr)
        return x0 <= x <= x1 and y0 <= y <= y1 and math.hypot(x - cx, y - cy) <= rr
    return inside


def frame(w, h, r, width):
    outer, inner = rounded(w, h, r), rounded(w, h, r, width)
    return lambda x, y: outer(x, y) and not inner(x, y)


def lid(w, h):
    # An arched top over a straight rim.
    def inside(x, y):
        rim = h * 0.55
        if y >= rim:
            return 0 <= x <= w and y <= h
        rx, ry = w / 2, rim
        return ((x - w / 2) / rx) ** 2 + ((y - rim) / ry) ** 2 <= 1
    return inside


def lock(w, h):
    # A keyhole plate: a rounded plate with the hole left out.
    plate = rounded(w, h, 10)

    def inside(x, y):
        hole = math.hypot(x - w / 2, y - h * 0.42) <= w * 0.14 or (abs(x - w / 2) <= w * 0.06 and h * 0.42 <= y <= h * 0.78)
        return plate(x, y) and not hole
    return inside


def rays(count):
    def alpha(x, y, size):
        dx, dy = x - size / 2, y - size / 2
        d = math.hypot(dx, dy) / (size / 2)
        a = math.atan2(dy, dx) * count / 2
        beam = max(0.0, math.cos(a)) ** 6
        return beam * max(0.0, 1 - d) ** 0.7
    return alpha


def sprites():
    folder = out("Sprites", "UI", "Gacha")
    mask(os.path.join(folder, "CardFrame.png"), CARD_W, CARD_H, rounded(CARD_W, CARD_H, 28))
    mask(os.path.join(folder, "CardBorder.png"), CARD_W, CARD_H, frame(CARD_W, CARD_H, 28, 12))
    mask(os.path.join(folder, "ChestBody.png"), 420, 240, rounded(420, 240, 22))
    mask(os.path.join(folder, "ChestLid.png"), 440, 170, lid(440, 170))
    mask(os.path.join(folder, "ChestLock.png"), 90, 110, lock(90, 110))
    mask(os.path.join(folder, "Bar.png"), 40, 40, lambda x, y: True)
    soft(os.path.join(folder, "Glow.png"), 256, lambda d: max(0.0, 1 - d) ** 1.6)
    size = 256
    rows = []
    ray = rays(12)
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows += [255, 255, 255, round(255 * ray(x + 0.5, y + 0.5, size))]
    write_rgba(os.path.join(folder, "Rays.png"), size, size, rows)


# --- clips and controllers

def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


def scale(path, keys):
    return curve(path, "scale", [(t, [s, s, 1]) for t, s in keys])


def clip(folder, name, length, curves):
    dump(out("Animations", folder, name + ".clip"), {"length": length, "loop": False, "curves": curves})


def controller(name, folder, triggers, default):
    """triggers: trigger -> state; every state plays the clip of its name and holds its end."""
    states = list(dict.fromkeys([default, *triggers.values()]))
    dump(out("Animators", name + ".controller"), {
        "triggers": list(triggers), "defaultState": default,
        "states": [{"name": s, "clip": f"Animations/{folder}/{s}"} for s in states],
        "anyState": [{"to": s, "trigger": t} for t, s in triggers.items()]})


LID_REST = [0, 95, 0]


def chest():
    # Rest: put away. Open: the chest drops in, shakes harder and harder, the lock falls, the lid
    # flies off and the light pours out; the chest sinks into the light as the cards come.
    shown = ["Box", "Box/Lock", "Glow", "Rays"]
    clip("GachaChest", "Rest", 0.1, [curve(p, "active", [(0, False)]) for p in shown])
    # Side to side, each swing quicker and wider than the last.
    shake = [(0.35, [0, 0, 0])]
    t, step, k = 0.35, 0.16, 0
    while t < 1.9:
        t += step
        k += 1
        shake.append((round(t, 3), [0, 0, round((4 + 6 * (t - 0.35)) * (1 if k % 2 else -1), 2)]))
        step = max(0.06, step * 0.88)
    shake.append((2.0, [0, 0, 0]))
    clip("GachaChest", "Open", OPEN_LENGTH, [
        curve("Box", "active", [(0, True)]),
        curve("Glow", "active", [(0, True)]),
        curve("Rays", "active", [(0, True)]),
        curve("Box/Lock", "active", [(0, True), (1.95, False)]),
        scale("Box", [(0, 0.2), (0.2, 1.12), (0.32, 1.0), (3.6, 1.0), (4.2, 0.0)]),
        curve("Box", "rotation", shake),
        curve("Box", "position", [(0, [0, -60, 0]), (1.9, [0, -60, 0]), (2.05, [0, -90, 0]), (2.3, [0, -60, 0])]),
        curve("Box/Lid", "position", [(0, LID_REST), (1.95, LID_REST), (2.35, [60, 420, 0]), (2.7, [110, 520, 0])]),
        curve("Box/Lid", "rotation", [(0, [0, 0, 0]), (1.95, [0, 0, 0]), (2.7, [0, 0, -38])]),
        curve("Box/Lid", "alpha", [(0, 1), (2.35, 1), (2.7, 0)]),
        curve("Glow", "alpha", [(0, 0), (1.95, 0.15), (2.2, 1.0), (4.3, 1.0)]),
        scale("Glow", [(0, 0.3), (1.95, 0.4), (2.4, 1.4), (3.4, 1.2), (4.2, 2.2)]),
        curve("Rays", "alpha", [(0, 0), (2.0, 0), (2.5, 0.9), (4.3, 0.9)]),
        scale("Rays", [(0, 0.5), (2.0, 0.5), (2.6, 1.5), (4.2, 2.4)]),
        curve("Rays", "rotation", [(0, [0, 0, 0]), (4.3, [0, 0, 80])]),
    ])
    controller("GachaChest", "GachaChest", {"open": "Open", "reset": "Rest"}, "Rest")


def card():
    # Hidden: both halves of the card at scale 0. Visible: the card pops in, its count after it.
    clip("GachaCard", "Hidden", 0.1, [scale("ImageCard", [(0, 0)]), scale("TextCount", [(0, 0)])])
    clip("GachaCard", "Visible", 0.35, [
        scale("ImageCard", [(0, 0.2), (0.14, 1.18), (0.26, 1.0)]),
        scale("TextCount", [(0, 0), (0.16, 0), (0.3, 1.2), (0.35, 1.0)]),
    ])
    controller("GachaCard", "GachaCard", {"reset": "Hidden", "visible": "Visible"}, "Hidden")


# --- card templates

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                                                "pivot": [0.5, 0.5], "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def image(color, sprite=None, keep_aspect=False):
    fields = {"color": color, "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    if keep_aspect:
        fields["keepAspect"] = True
    return {"type": "Image", "fields": fields}


def node(name, components, children=(), scale=None):
    o = {"name": name, "layer": "UI", "components": components}
    if scale:
        o["scale"] = scale
    if children:
        o["children"] = list(children)
    return o


FRAME = "Sprites/UI/Gacha/CardFrame"
# Both halves of a hero card start at scale 0, as the animator's rest state keeps them, so a card
# is never seen before it is shown. A skill card has no animator and shows as it is.
HIDDEN = [0, 0, 1]
COUNT = node("TextCount", [rect((0, -122), (CARD_W - 20, 70)),
                           {"type": "Text", "fields": {"text": "x1", "fontSize": 60, "bold": True, "alignment": "MiddleCenter",
                                                       "color": "#FFFFFFFF", "raycastTarget": False}}])


def char_card():
    # The grade colour tints the card's frame; the hero stands on a dark inner card.
    root = node("CharCard", [rect(size=(CARD_W, CARD_H)), {"type": "Animator", "fields": {"controller": "Animators/GachaCard"}}], [
        node("ImageCard", [rect(size=(CARD_W, CARD_H)), image("#FFFFFFFF", FRAME)], [
            node("Inner", [rect(size=(CARD_W - 24, CARD_H - 24)), image("#1B2233FF", FRAME)]),
            node("ImageItem", [rect((0, 32), (196, 196)), image("#FFFFFFFF", keep_aspect=True)]),
        ], scale=HIDDEN),
        dict(COUNT, scale=HIDDEN)])
    dump(out("Prefabs", "UI", "GachaCharCard.json"), {"kind": "template", "root": root})


def skill_card():
    # The skill's colour runs round the border and under the icon as its shadow.
    root = node("SkillCard", [rect(size=(CARD_W, CARD_H))], [
        node("ImageCard", [rect(size=(CARD_W, CARD_H)), image("#1B2233FF", FRAME)], [
            node("ImageBorder", [rect(size=(CARD_W, CARD_H)), image("#FFFFFFFF", "Sprites/UI/Gacha/CardBorder")]),
            node("ImageItem", [rect((0, 32), (176, 176)), image("#FFFFFFFF", keep_aspect=True),
                               {"type": "Shadow", "fields": {"effectColor": "#FFFFFFB0", "effectDistance": [6, -6]}}]),
        ]),
        COUNT])
    dump(out("Prefabs", "UI", "GachaSkillCard.json"), {"kind": "template", "root": root})


if __name__ == "__main__":
    parse_args(__doc__)
    sprites()
    chest()
    card()
    char_card()
    skill_card()
