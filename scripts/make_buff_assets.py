#!/usr/bin/env python3
"""Writes the buff panels' designer data: the buff icons "Sprites/Buffs/Buff01" to "Buff25" (one per
buff number from 13001, a coloured badge with a white pictogram of what the buff does), the level
star and the ad mark of the offer, and the animators of the offer panel and the active-buff popup
with their clips. It writes into assets/, or the folder given as --out; what it writes is committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402
from png_file import write_rgba  # noqa: E402

SIZE = 128
SS = 3  # samples per pixel side

RED, BLUE, YELLOW = (229, 57, 53), (30, 99, 224), (242, 196, 0)
WHITE, DARK = (255, 255, 255), (30, 30, 40)


# ---------------------------------------------------------------- shapes (unit square, y down)

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside

def poly(*pts):
    def inside(x, y):
        hit = False
        n = len(pts)
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside

def line(ax, ay, bx, by, w):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (w / 2) ** 2
    return inside

def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

def left_of(cx, shape):
    return lambda x, y: x <= cx and shape(x, y)

def heart(cx, cy, s):
    return union(disc(cx - s * 0.5, cy - s * 0.2, s * 0.55), disc(cx + s * 0.5, cy - s * 0.2, s * 0.55),
                 poly((cx - s * 1.02, cy + 0.02 * s), (cx + s * 1.02, cy + 0.02 * s), (cx, cy + s * 1.15)))

def star(cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*pts)

def arrow_up(cx, top, bottom, w):
    head = (bottom - top) * 0.45
    return union(poly((cx - w * 1.6, top + head), (cx, top), (cx + w * 1.6, top + head)),
                 rect(cx - w / 2, top + head - 0.01, cx + w / 2, bottom))

def sword(ax, ay, bx, by, w):
    """A blade from the hilt (a) to the tip (b), with a cross guard and a grip."""
    dx, dy = bx - ax, by - ay
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    blade = poly((ax + px * w, ay + py * w), (bx - ux * w * 2 + px * w, by - uy * w * 2 + py * w), (bx, by),
                 (bx - ux * w * 2 - px * w, by - uy * w * 2 - py * w), (ax - px * w, ay - py * w))
    guard = line(ax + px * w * 3, ay + py * w * 3, ax - px * w * 3, ay - py * w * 3, w * 1.1)
    grip = line(ax, ay, ax - ux * 0.14, ay - uy * 0.14, w * 1.2)
    return union(blade, guard, grip)

# 5 x 7 glyphs for the two icons with numbers
GLYPHS = {
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": [".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
}

def text(s, cx, cy, cell):
    width = len(s) * 6 * cell - cell
    x0, y0 = cx - width / 2, cy - 3.5 * cell
    def inside(x, y):
        i = int((x - x0) // cell)
        j = int((y - y0) // cell)
        if x < x0 or y < y0 or j >= 7:
            return False
        ch, col = divmod(i, 6)
        if ch >= len(s) or col >= 5:
            return False
        return GLYPHS[s[ch]][j][col] == "#"
    return inside


# ---------------------------------------------------------------- icons

def badge(color):
    """The rounded badge every icon stands on: a darker rim and the buff's colour."""
    rim = tuple(int(c * 0.55) for c in color)
    return [(rounded(0.02, 0.02, 0.98, 0.98, 0.2), rim), (rounded(0.07, 0.07, 0.93, 0.93, 0.16), color)]

BOARD, ATTACK, DEFENCE, HEAL, LUCK, MAGIC = (0, 150, 136), (216, 67, 21), (84, 110, 122), (46, 160, 67), (140, 110, 60), (123, 31, 162)

ICONS = {
    1: badge(BOARD) + [(disc(0.34, 0.68, 0.14), WHITE), (disc(0.62, 0.68, 0.14), WHITE), (disc(0.48, 0.43, 0.14), WHITE),
                       (union(rect(0.7, 0.18, 0.78, 0.42), rect(0.62, 0.26, 0.86, 0.34)), WHITE)],
    2: badge(DARK) + [(disc(0.5, 0.56, 0.3), RED), (arrow_up(0.5, 0.22, 0.76, 0.12), WHITE)],
    3: badge(DARK) + [(disc(0.5, 0.56, 0.3), BLUE), (arrow_up(0.5, 0.22, 0.76, 0.12), WHITE)],
    4: badge(DARK) + [(disc(0.5, 0.56, 0.3), YELLOW), (arrow_up(0.5, 0.22, 0.76, 0.12), WHITE)],
    5: badge(BOARD) + [(disc(0.5, 0.5, 0.34), WHITE), (text("123", 0.5, 0.5, 0.036), DARK)],
    6: badge(DARK) + [(disc(0.5, 0.5, 0.32), BLUE), (left_of(0.5, disc(0.5, 0.5, 0.32)), RED), (ring(0.5, 0.5, 0.32, 0.04), WHITE)],
    7: badge(DARK) + [(disc(0.5, 0.5, 0.32), YELLOW), (left_of(0.5, disc(0.5, 0.5, 0.32)), BLUE), (ring(0.5, 0.5, 0.32, 0.04), WHITE)],
    8: badge(DARK) + [(disc(0.5, 0.5, 0.32), RED), (left_of(0.5, disc(0.5, 0.5, 0.32)), YELLOW), (ring(0.5, 0.5, 0.32, 0.04), WHITE)],
    9: badge(BOARD) + [(disc(0.5, 0.5, 0.34), WHITE), (text("x2", 0.5, 0.5, 0.05), DARK)],
    10: badge((245, 124, 0)) + [(poly((0.58, 0.12), (0.26, 0.56), (0.48, 0.56), (0.4, 0.88), (0.74, 0.42), (0.52, 0.42)), WHITE)],
    11: badge(HEAL) + [(disc(0.5, 0.5, 0.33), WHITE), (union(rect(0.42, 0.27, 0.58, 0.73), rect(0.27, 0.42, 0.73, 0.58)), HEAL)],
    12: badge(ATTACK) + [(poly((0.2, 0.4), (0.36, 0.4), (0.7, 0.2), (0.7, 0.8), (0.36, 0.6), (0.2, 0.6)), WHITE),
                         (line(0.78, 0.36, 0.88, 0.28, 0.05), WHITE), (line(0.8, 0.5, 0.9, 0.5, 0.05), WHITE),
                         (line(0.78, 0.64, 0.88, 0.72, 0.05), WHITE)],
    13: badge(HEAL) + [(heart(0.5, 0.5, 0.28), WHITE), (ring(0.5, 0.17, 0.16, 0.05), YELLOW)],
    14: badge(ATTACK) + [(sword(0.3, 0.7, 0.8, 0.2, 0.045), WHITE)],
    15: badge(HEAL) + [(heart(0.46, 0.5, 0.27), WHITE), (union(rect(0.7, 0.16, 0.78, 0.44), rect(0.6, 0.26, 0.88, 0.34)), YELLOW)],
    16: badge((2, 119, 189)) + [(lambda x, y: disc(0.5, 0.86, 0.5)(x, y) and disc(0.5, 0.14, 0.5)(x, y), WHITE),
                                (disc(0.5, 0.5, 0.13), DARK), (disc(0.55, 0.45, 0.04), WHITE)],
    17: badge(DEFENCE) + [(poly((0.5, 0.14), (0.82, 0.26), (0.76, 0.6), (0.5, 0.86), (0.24, 0.6), (0.18, 0.26)), WHITE),
                          (poly((0.5, 0.24), (0.72, 0.32), (0.67, 0.58), (0.5, 0.76)), (176, 190, 197))],
    18: badge(BOARD) + [(disc(0.5, 0.5, 0.14), WHITE), (ring(0.5, 0.5, 0.26, 0.05), WHITE), (ring(0.5, 0.5, 0.38, 0.05), WHITE)],
    19: badge((183, 28, 28)) + [(ring(0.5, 0.5, 0.3, 0.07), WHITE), (rect(0.47, 0.12, 0.53, 0.38), WHITE),
                                (rect(0.47, 0.62, 0.53, 0.88), WHITE), (rect(0.12, 0.47, 0.38, 0.53), WHITE),
                                (rect(0.62, 0.47, 0.88, 0.53), WHITE), (disc(0.5, 0.5, 0.05), WHITE)],
    20: badge((183, 28, 28)) + [(sword(0.28, 0.72, 0.8, 0.2, 0.04), WHITE), (sword(0.72, 0.72, 0.2, 0.2, 0.04), WHITE)],
    21: badge(HEAL) + [(disc(0.5, 0.3, 0.14), WHITE), (disc(0.5, 0.62, 0.14), WHITE), (disc(0.34, 0.46, 0.14), WHITE),
                       (disc(0.66, 0.46, 0.14), WHITE), (disc(0.5, 0.46, 0.08), WHITE), (line(0.5, 0.5, 0.62, 0.86, 0.05), WHITE)],
    22: badge(LUCK) + [(disc(0.5, 0.5, 0.34), (255, 202, 40)), (ring(0.5, 0.5, 0.27, 0.04), (191, 144, 0)),
                       (rect(0.43, 0.43, 0.57, 0.57), LUCK)],
    23: badge(DEFENCE) + [(heart(0.5, 0.46, 0.3), WHITE), (heart(0.5, 0.46, 0.19), RED)],
    24: badge((69, 39, 160)) + [(poly((0.3, 0.3), (0.62, 0.3), (0.62, 0.62), (0.8, 0.7), (0.8, 0.8), (0.3, 0.8)), WHITE),
                                (line(0.12, 0.42, 0.24, 0.42, 0.05), WHITE), (line(0.08, 0.56, 0.24, 0.56, 0.05), WHITE),
                                (line(0.12, 0.7, 0.24, 0.7, 0.05), WHITE)],
    25: badge(MAGIC) + [(star(0.5, 0.52, 0.36, 0.15), WHITE), (disc(0.5, 0.54, 0.08), (206, 147, 216))],
}

LEVEL_STAR = [(star(0.5, 0.53, 0.48, 0.2), WHITE)]
# The take-all button's mark: a play sign on a screen, for "watch an ad".
AD_MARK = [(rounded(0.04, 0.16, 0.96, 0.84, 0.14), WHITE), (poly((0.4, 0.32), (0.4, 0.68), (0.7, 0.5)), (46, 125, 50))]


# ---------------------------------------------------------------- drawing

def render(layers, size=SIZE):
    rows = bytearray()
    for py in range(size):
        rows.append(0)
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    color = None
                    for shape, c in layers:
                        if shape(x, y):
                            color = c
                    if color is not None:
                        r += color[0]
                        g += color[1]
                        b += color[2]
                        a += 1
            if a:
                r, g, b = r / a, g / a, b / a
            rows += bytes((int(r), int(g), int(b), int(round(255 * a / (SS * SS)))))
    return rows

# ---------------------------------------------------------------- animators

def scale_keys(keys):
    return [{"time": t, "value": [s, s, 1]} for t, s in keys]

def controller(name, clips, triggers, default):
    """clips: state name -> (length, curves); triggers: trigger -> state, from any state."""
    for state, (length, curves) in clips.items():
        dump(out("Animations", name, state + ".clip"), {"length": length, "loop": False, "curves": curves})
    dump(out("Animators", name + ".controller"), {
        "triggers": list(triggers), "defaultState": default,
        "states": [{"name": s, "clip": "Animations/%s/%s" % (name, s)} for s in clips],
        "anyState": [{"to": s, "trigger": t} for t, s in triggers.items()]})

def offer_panel():
    """The offer panel ("Panel" under the animated object) pops in at "show"; a take ("1", "2",
    "3") lifts the chosen card and folds the panel away; "all" lifts all three; "idle" hides it."""
    def shown(times):
        return {"path": "Panel", "property": "active", "keys": [{"time": t, "value": v} for t, v in times]}

    def panel(keys):
        return {"path": "Panel", "property": "scale", "keys": scale_keys(keys)}

    def card(i, keys):
        return {"path": "Panel/ButtonBuff0%d" % i, "property": "scale", "keys": scale_keys(keys)}

    lift = [(0, 1), (0.15, 1.12), (0.3, 1.12)]
    rest = [(0, 1)]
    fold = [(0, 1), (0.3, 1), (0.5, 0)]
    clips = {
        "Hidden": (0.1, [shown([(0, False)]), panel([(0, 0)])]),
        "Show": (0.3, [shown([(0, True)]), panel([(0, 0), (0.2, 1.06), (0.3, 1)])] + [card(i, rest) for i in (1, 2, 3)]),
    }
    for n in (1, 2, 3):
        clips["Take%d" % n] = (0.5, [shown([(0, True), (0.5, False)]), panel(fold)] +
                               [card(i, lift if i == n else rest) for i in (1, 2, 3)])
    clips["TakeAll"] = (0.5, [shown([(0, True), (0.5, False)]), panel(fold)] + [card(i, lift) for i in (1, 2, 3)])
    controller("BuffSelect", clips, {"idle": "Hidden", "show": "Show", "1": "Take1", "2": "Take2", "3": "Take3",
                                     "all": "TakeAll"}, "Hidden")

def popup():
    """The active-buff popup: "show" brings the big icon in and out, "pop" the small one."""
    def icon(path, keys):
        return {"path": path, "property": "scale", "keys": scale_keys(keys)}

    clips = {
        "Hidden": (0.1, [icon("ImageIcon", [(0, 0)]), icon("ImagePopIcon", [(0, 0)])]),
        "Show": (1.4, [icon("ImageIcon", [(0, 0), (0.2, 1.2), (0.3, 1), (1.1, 1), (1.4, 0)]), icon("ImagePopIcon", [(0, 0)])]),
        "Pop": (0.6, [icon("ImageIcon", [(0, 0)]), icon("ImagePopIcon", [(0, 0), (0.15, 1.15), (0.4, 1), (0.6, 0)])]),
    }
    controller("BuffIcon", clips, {"show": "Show", "pop": "Pop"}, "Hidden")

def main():
    folder = out("Sprites", "Buffs")
    for n, layers in sorted(ICONS.items()):
        write_rgba(os.path.join(folder, "Buff%02d.png" % n), SIZE, SIZE, render(layers))
    write_rgba(os.path.join(folder, "LvStar.png"), 48, 48, render(LEVEL_STAR, 48))
    write_rgba(os.path.join(folder, "AdMark.png"), 64, 64, render(AD_MARK, 64))
    offer_panel()
    popup()

if __name__ == "__main__":
    parse_args(__doc__)
    main()
