#!/usr/bin/env python3
"""Writes the shop's designer data: the currency icons of the resource bar, the daily bundles'
icons, the pack and gacha icons, the shared currency-changed channel and the animator of the display
shown after a daily hero or skill is bought. It writes into assets/, or the folder given as --out;
what it writes is committed.

Icons are drawn from simple shapes in their own colours (images show them untinted)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402

from json_file import dump  # noqa: E402
from make_buff_assets import disc, rect, render  # noqa: E402
from png_file import write_rgba  # noqa: E402

PX = 128

GOLD = (255, 196, 40)
GOLD_EDGE = (196, 128, 16)
GEM = (64, 200, 255)
GEM_EDGE = (24, 110, 200)
KEY = (220, 226, 236)
KEY_EDGE = (120, 130, 150)
CHEST = (150, 90, 40)
CHEST_EDGE = (96, 54, 22)
PURPLE = (176, 96, 255)


def draw(path, layers, size=PX):
    """layers: (inside(x, y) -> bool, colour) from the back to the front, x and y in 0..1."""
    write_rgba(path, size, size, render(layers, size))


def ring(cx, cy, inner, outer):
    return lambda x, y: inner <= math.hypot(x - cx, y - cy) <= outer


def diamond(cx, cy, w, h):
    # A cut gem: a flat top band and a point below.
    top = cy - h * 0.3

    def inside(x, y):
        if y < cy - h / 2 or y > cy + h / 2:
            return False
        if y <= top:
            half = w / 2 - (top - y) * 0.9
        else:
            half = w / 2 * (cy + h / 2 - y) / (cy + h / 2 - top)
        return abs(x - cx) <= half
    return inside


def shrink(shape, cx, cy, k):
    return lambda x, y: shape(cx + (x - cx) / k, cy + (y - cy) / k)


def coin_layers(cx, cy, r):
    return [(disc(cx, cy, r), GOLD_EDGE), (disc(cx, cy, r * 0.82), GOLD), (ring(cx, cy, r * 0.5, r * 0.6), GOLD_EDGE)]


def gem_layers(cx, cy, w, h):
    return [(diamond(cx, cy, w, h), GEM_EDGE), (shrink(diamond(cx, cy, w, h), cx, cy - h * 0.05, 0.8), GEM),
            (rect(cx - w * 0.12, cy - h * 0.4, cx - w * 0.02, cy - h * 0.22), (220, 250, 255))]


def key_layers(cx, cy, s):
    bow = ring(cx - 0.22 * s, cy, 0.09 * s, 0.2 * s)
    shaft = rect(cx - 0.04 * s, cy - 0.05 * s, cx + 0.36 * s, cy + 0.05 * s)
    teeth = lambda x, y: rect(cx + 0.16 * s, cy, cx + 0.23 * s, cy + 0.18 * s)(x, y) or \
        rect(cx + 0.28 * s, cy, cx + 0.35 * s, cy + 0.14 * s)(x, y)
    edge = lambda x, y: bow(x, y) or shaft(x, y) or teeth(x, y)
    return [(lambda x, y: any(edge(x + dx, y + dy) for dx in (-0.02, 0.02) for dy in (-0.02, 0.02)), KEY_EDGE),
            (edge, KEY)]


def chest_layers(lid_colour):
    return [(rect(0.12, 0.38, 0.88, 0.86), CHEST_EDGE), (rect(0.16, 0.42, 0.84, 0.82), CHEST),
            (rect(0.1, 0.26, 0.9, 0.44), CHEST_EDGE), (rect(0.14, 0.29, 0.86, 0.41), lid_colour),
            (rect(0.45, 0.38, 0.55, 0.56), GOLD)]


def coins_pile(count):
    spots = [(0.5, 0.62), (0.32, 0.68), (0.68, 0.68), (0.4, 0.45), (0.6, 0.45), (0.5, 0.3)][:count]
    layers = []
    for cx, cy in reversed(spots):
        layers += coin_layers(cx, cy, 0.2)
    return layers


def gems_pile(count):
    spots = [(0.5, 0.58), (0.3, 0.64), (0.7, 0.64), (0.4, 0.38), (0.6, 0.38), (0.5, 0.22)][:count]
    layers = []
    for cx, cy in reversed(spots):
        layers += gem_layers(cx, cy, 0.36, 0.36)
    return layers


def keys_pile(count):
    spots = [(0.5, 0.7), (0.5, 0.5), (0.5, 0.3)][:count]
    layers = []
    for cx, cy in reversed(spots):
        layers += key_layers(cx, cy, 0.9)
    return layers


def sprites():
    folder = out("Sprites", "UI", "Shop")
    draw(os.path.join(folder, "Gold.png"), coin_layers(0.5, 0.5, 0.44), 96)
    draw(os.path.join(folder, "Gem.png"), gem_layers(0.5, 0.5, 0.86, 0.8), 96)
    draw(os.path.join(folder, "Key.png"), key_layers(0.56, 0.5, 1.2), 96)
    # The daily bundles by index: 600 gold, 10 keys, 50 keys.
    draw(os.path.join(folder, "Bundle01.png"), coins_pile(6))
    draw(os.path.join(folder, "Bundle02.png"), keys_pile(2))
    draw(os.path.join(folder, "Bundle03.png"), chest_layers(KEY_EDGE) + key_layers(0.5, 0.2, 0.7))
    for i in range(3):
        draw(os.path.join(folder, "GoldPack%02d.png" % (i + 1)), coins_pile([2, 4, 6][i]))
        draw(os.path.join(folder, "GemPack%02d.png" % (i + 1)), gems_pile([1, 3, 6][i]))
    draw(os.path.join(folder, "GachaKey01.png"), chest_layers(KEY_EDGE))
    draw(os.path.join(folder, "GachaKey02.png"), chest_layers(GOLD))
    draw(os.path.join(folder, "GachaGem01.png"), chest_layers(GEM_EDGE))
    draw(os.path.join(folder, "GachaGem02.png"), chest_layers(PURPLE))


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


# The bought display's parts; the shop shows one of the two cards.
DISPLAY = ["Title", "CharCard", "SkillCard", "TextCount"]
SHOWN = 1.6


def purchased_display():
    base = out("Animations", "ShopPurchased")
    hidden = [curve("Dim", "active", [(0, False)])] + [curve(p, "scale", [(0, [0, 0, 1])]) for p in DISPLAY]
    dump(os.path.join(base, "Hidden.clip"), {"length": 0.1, "loop": False, "curves": hidden})
    pop = [(0, [0, 0, 1]), (0.18, [1.15, 1.15, 1]), (0.3, [1, 1, 1]), (SHOWN - 0.2, [1, 1, 1]), (SHOWN, [0, 0, 1])]
    dump(os.path.join(base, "Show.clip"), {"length": SHOWN, "loop": False, "curves": [
        curve("Dim", "active", [(0, True), (SHOWN, False)]),
        curve("Dim", "alpha", [(0, 0), (0.2, 0.7), (SHOWN - 0.2, 0.7), (SHOWN, 0)]),
        *[curve(p, "scale", pop) for p in DISPLAY]]})
    triggers = {"dailyChar": "ShowChar", "dailySkill": "ShowSkill"}
    dump(out("Animators", "ShopPurchased.controller"), {
        "triggers": list(triggers), "defaultState": "Hidden",
        "states": [{"name": "Hidden", "clip": "Animations/ShopPurchased/Hidden"}] +
                  [{"name": s, "clip": "Animations/ShopPurchased/Show", "transitions": [{"to": "Hidden", "exit": True}]}
                   for s in triggers.values()],
        "anyState": [{"to": s, "trigger": t} for t, s in triggers.items()]})


def channel():
    # The relay raises it and the shop listens to it: both reference this one file.
    dump(out("Channels", "CurrencyChanged.json"),
         {"kind": "data", "type": "CurrencyChangedEventChannelSO", "fields": {}})


if __name__ == "__main__":
    parse_args(__doc__)
    sprites()
    purchased_display()
    channel()
