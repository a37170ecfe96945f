#!/usr/bin/env python3
"""Writes the menu's designer data: the tab bar's pictograms (shop, heroes, play, skills, the locked
fifth tab), the lock cover and the "new" badge, the play panel's item icons (daily quests, daily
rewards), the options gear and its dropdown's arrow, and the animators of the open tab (a pop each
time it opens) and of the badge (a slow pulse of its border). Pictograms are white so that the tab
tints them. It writes into assets/, or the folder given as --out; what it writes is committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402
from make_buff_assets import WHITE, disc, line, minus, poly, rect, render, ring, rounded, star, sword, union  # noqa: E402
from png_file import write_rgba  # noqa: E402

SIZE = 128
RED = (229, 57, 53)


def bag():
    body = rounded(0.16, 0.36, 0.84, 0.9, 0.08)
    handle = minus(ring(0.5, 0.36, 0.2, 0.06), rect(0, 0.36, 1, 1))
    clasp = disc(0.5, 0.56, 0.06)
    return [(union(body, handle), WHITE), (clasp, (0, 0, 0))]


def hero():
    head = disc(0.5, 0.3, 0.16)
    shoulders = minus(disc(0.5, 0.92, 0.36), rect(0, 0.9, 1, 1))
    return [(union(head, shoulders), WHITE)]


def play():
    return [(sword(0.26, 0.76, 0.8, 0.22, 0.05), WHITE), (sword(0.74, 0.76, 0.2, 0.22, 0.05), WHITE)]


def skills():
    return [(star(0.5, 0.52, 0.42, 0.18), WHITE)]


def more():
    return [(union(disc(0.22, 0.5, 0.09), disc(0.5, 0.5, 0.09), disc(0.78, 0.5, 0.09)), WHITE)]


def lock():
    shackle = minus(ring(0.5, 0.42, 0.2, 0.07), rect(0, 0.42, 1, 1))
    legs = union(rect(0.3, 0.42, 0.37, 0.5), rect(0.63, 0.42, 0.7, 0.5))
    body = rounded(0.2, 0.48, 0.8, 0.9, 0.08)
    hole = union(disc(0.5, 0.64, 0.06), rect(0.48, 0.64, 0.52, 0.78))
    return [(union(shackle, legs, minus(body, hole)), WHITE)]


def new_badge():
    bang = union(rounded(0.43, 0.18, 0.57, 0.62, 0.06), disc(0.5, 0.76, 0.08))
    return [(disc(0.5, 0.5, 0.48), RED), (bang, WHITE)]


def quest():
    board = rounded(0.18, 0.14, 0.82, 0.92, 0.08)
    clip = rounded(0.36, 0.08, 0.64, 0.2, 0.04)
    ticks = union(line(0.3, 0.42, 0.36, 0.48, 0.05), line(0.36, 0.48, 0.46, 0.36, 0.05),
                  line(0.3, 0.66, 0.36, 0.72, 0.05), line(0.36, 0.72, 0.46, 0.6, 0.05))
    rows = union(rect(0.52, 0.4, 0.72, 0.45), rect(0.52, 0.64, 0.72, 0.69))
    return [(union(board, clip), WHITE), (union(ticks, rows), (40, 48, 66))]


def gift():
    box = rect(0.18, 0.44, 0.82, 0.9)
    lid = rect(0.12, 0.32, 0.88, 0.46)
    bow = union(poly((0.5, 0.32), (0.28, 0.14), (0.24, 0.3)), poly((0.5, 0.32), (0.72, 0.14), (0.76, 0.3)))
    ribbon = union(rect(0.45, 0.32, 0.55, 0.9), rect(0.12, 0.36, 0.88, 0.42))
    return [(union(box, lid, bow), WHITE), (ribbon, (200, 60, 60))]


def gear():
    pts = []
    for i in range(8):
        a = i * math.pi / 4
        c, s = math.cos(a), math.sin(a)
        # A tooth: a small square pushed out along the angle.
        pts.append(poly(*[(0.5 + c * r - s * w, 0.5 + s * r + c * w) for r, w in ((0.24, -0.08), (0.44, -0.07), (0.44, 0.07), (0.24, 0.08))]))
    wheel = union(disc(0.5, 0.5, 0.32), *pts)
    return [(minus(wheel, disc(0.5, 0.5, 0.13)), WHITE)]


def drop_arrow():
    return [(poly((0.18, 0.32), (0.82, 0.32), (0.5, 0.72)), WHITE)]


SPRITES = {"TabShop": bag, "TabHeroes": hero, "TabPlay": play, "TabSkills": skills, "TabMore": more,
           "Lock": lock, "NewBadge": new_badge, "Quest": quest, "Gift": gift,
           "Gear": gear, "DropArrow": drop_arrow}


def scale(path, keys):
    return {"path": path, "property": "scale", "keys": [{"time": t, "value": [s, s, 1]} for t, s in keys]}


def one_state(name, state, length, loop, curves):
    """A controller of one state, played from the start at every activation."""
    dump(out("Animations", name, state + ".clip"), {"length": length, "loop": loop, "curves": curves})
    dump(out("Animators", name + ".controller"), {
        "triggers": [], "defaultState": state, "states": [{"name": state, "clip": "Animations/%s/%s" % (name, state)}]})


def main():
    for name, layers in SPRITES.items():
        write_rgba(out("Sprites", "Menu", name + ".png"), SIZE, SIZE, render(layers()))
    one_state("MenuTabFocus", "Pop", 0.25, False, [scale("Look", [(0, 0.85), (0.15, 1.08), (0.25, 1)])])
    one_state("MenuBadge", "Pulse", 1.2, True, [scale("Border", [(0, 1), (0.6, 1.25), (1.2, 1)])])


if __name__ == "__main__":
    parse_args(__doc__)
    main()
