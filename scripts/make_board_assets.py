#!/usr/bin/env python3
"""Writes the circle board's designer data: flat sprites, the number marks, the circle, shadow and
marker templates, the five opening layouts of stages 1 to 5, the score popup's animator and the
board test scene. It writes into assets/, or the folder given as --out; what it writes is
committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402
from label_picture import label_alpha  # noqa: E402
from png_file import write_rgba  # noqa: E402

PX = 100  # sprites are 100 px = 1 world unit at scale 1

def write_png(path, size, alpha):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            a = alpha(x, y)
            rows += bytes((255, 255, 255, max(0, min(255, int(round(a * 255))))))
    write_rgba(path, size, size, rows)

def coverage(inside, x, y, n=4):
    hit = 0
    for i in range(n):
        for j in range(n):
            hit += inside(x + (i + 0.5) / n, y + (j + 0.5) / n)
    return hit / (n * n)

def disc(px, py):
    return math.hypot(px - PX / 2, py - PX / 2) <= PX / 2 - 1

def half(px, py):
    return disc(px, py) and px >= PX / 2

def ring(px, py):
    d = math.hypot(px - PX / 2, py - PX / 2)
    return PX / 2 - 9 <= d <= PX / 2 - 1

def sprites():
    base = out("Sprites", "Board")
    write_png(os.path.join(base, "Disc.png"), PX, lambda x, y: coverage(disc, x, y))
    write_png(os.path.join(base, "HalfDisc.png"), PX, lambda x, y: coverage(half, x, y))
    write_png(os.path.join(base, "Ring.png"), PX, lambda x, y: coverage(ring, x, y))
    write_png(os.path.join(base, "Square.png"), PX, lambda x, y: 1.0)

# The number marks on the circles: a white label on nothing, which the circle's "CountCircle"
# tints, its font 0.3 of the mark's width. The doubling circle (value 7) shows "x2".
NUMBER_MARK = 128
DOUBLING = 7

def number_mark(value):
    """The mark's sprite: "Sprites/CircleNums/CircleNum01" to "06", "CircleNumM01" for doubling."""
    return "Sprites/CircleNums/CircleNum" + ("%02d" % value if value < DOUBLING else "M01")

def number_marks():
    for value in range(1, DOUBLING + 1):
        label = str(value) if value < DOUBLING else "x2"
        rows = bytearray()
        for line in label_alpha(label, NUMBER_MARK, NUMBER_MARK, 0.3 * NUMBER_MARK):
            rows.append(0)
            for a in line:
                rows += bytes((255, 255, 255, a))
        write_rgba(out(number_mark(value) + ".png"), NUMBER_MARK, NUMBER_MARK, rows)

# The circle colours by number (Red 0, Blu 1, Yel 2; two-colour 3 RedBlu, 4 BluYel, 5 YelRed).
COLOR_NAMES = ["Red", "Blu", "Yel", "RedBlu", "BluYel", "YelRed"]
# The three colours: body, selected rim, selected centre.
COLORS = ["#E53935", "#1E63E0", "#F2C400"]
SELECTED_OUT = ["#FFD3D3", "#D3E2FF", "#FFF2B3"]
SELECTED_IN = ["#C62828", "#1A4FC2", "#B88A00"]
DIAMETER = 0.8

def part(name, sprite, order, scale=1.0, color="#FFFFFF", active=True):
    o = {"name": name, "scale": [scale, scale, 1],
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": sprite, "color": color, "sortingOrder": order}}]}
    if not active:
        o["active"] = False
    return o

def circle_object(name, color=0, value=1, position=None, scale=DIAMETER):
    o = {
        "name": name, "layer": "Circle", "scale": [scale, scale, 1],
        "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Board/Disc", "color": COLORS[(color - 3) % 3 if color >= 3 else color], "sortingOrder": 0}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.5, "friction": 0.4, "restitution": 0.05}},
            {"type": "Body2D", "fields": {"bodyType": "Dynamic", "fixedRotation": True}},
            {"type": "CircleProperty", "fields": {
                "colorValue": COLOR_NAMES[color], "value": value, "colors": COLORS,
                "selectedColor": SELECTED_IN, "selectedOutColor": SELECTED_OUT, "wColor": "#FFFFFF", "bColor": "#1A1A1A"}},
        ],
        "children": [
            part("CircleHalf", "Sprites/Board/HalfDisc", 1, 1.0, COLORS[(color - 2) % 3], active=color >= 3),
            part("InnerCircle", "Sprites/Board/Disc", 2, 0.62),
            part("CountCircle", number_mark(value), 5, 0.62, "#1A1A1A"),
            part("CircleBright", "Sprites/Board/Ring", 6, 1.16, "#FFFFFF", active=False),
        ],
    }
    if position is not None:
        o["position"] = position
    return o

def template(root):
    return {"kind": "template", "root": root}

# Opening layouts: rows from the floor up, each a list of (colour, value). Every layout holds
# enough circles of its stage's main colour for the lesson's link (Red 0, Blu 1, Yel 2; two-
# colour 3 RedBlu, 4 BluYel, 5 YelRed).
LAYOUTS = {
    1: [[(0, 1), (1, 1), (0, 2), (1, 1), (0, 1)],
        [(0, 1), (0, 3), (1, 2), (0, 1), (1, 1)],
        [(1, 1), (0, 2), (0, 1), (3, 1), (0, 1)]],
    2: [[(1, 1), (2, 1), (1, 2), (2, 1), (1, 1)],
        [(1, 1), (1, 3), (2, 2), (1, 1), (2, 1)],
        [(2, 1), (1, 2), (1, 1), (4, 1), (1, 1)]],
    3: [[(2, 1), (0, 1), (2, 2), (0, 1), (2, 1)],
        [(0, 2), (2, 3), (0, 1), (5, 1), (0, 1)]],
    4: [[(0, 1), (1, 2), (0, 2), (1, 1), (0, 3)],
        [(1, 1), (0, 1), (1, 3), (3, 2), (1, 1)]],
    5: [[(1, 2), (2, 1), (1, 1), (2, 2), (1, 3)],
        [(2, 1), (1, 1), (4, 2), (2, 1), (1, 2)]],
}
FLOOR_TOP = -3.4

def layouts():
    for stage, rows in LAYOUTS.items():
        children = []
        for r, row in enumerate(rows):
            y = FLOOR_TOP + DIAMETER / 2 + 0.02 + r * (DIAMETER * 0.9)
            shift = 0.2 if r % 2 else 0.0
            for i, (color, value) in enumerate(row):
                x = -1.6 + 0.8 * i + shift
                x = min(x, 1.7)
                children.append(circle_object("Circle", color, value, [round(x, 3), round(y, 3), 0]))
        dump(out("Prefabs", "Board", "TutorialCircles%02d.json" % stage),
             template({"name": "TutorialCircles%02d" % stage, "children": children}))

def templates():
    dump(out("Prefabs", "Board", "Circle.json"), template(circle_object("Circle")))
    dump(out("Prefabs", "Board", "CircleShadow.json"), template({
        "name": "CircleShadow",
        "components": [{"type": "MoveDisapearShadow"}],
        "children": [part("Circle", "Sprites/Board/Disc", 0, 1.0)]}))
    dump(out("Prefabs", "Board", "Node.json"), template({
        "name": "Node",
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Board/Ring", "color": "#FFFFFF", "sortingOrder": 4}}],
        "scale": [0.56, 0.56, 1]}))

def animator():
    base = out("Animations", "EstScore")
    def clip(name, keys, loop=False):
        dump(os.path.join(base, name + ".clip"), {"length": keys[-1][0], "loop": loop, "curves": [
            {"path": "TextScore", "property": "scale", "keys": [{"time": t, "value": [s, s, 1]} for t, s in keys]}]})
    clip("Idle", [(0, 1.0), (0.1, 1.0)])
    clip("ScoreUp", [(0, 1.0), (0.08, 1.3), (0.2, 1.0)])
    clip("Highlight", [(0, 1.0), (0.15, 1.45), (0.3, 1.35)])
    dump(out("Animators", "EstScore.controller"), {
        "triggers": ["scoreUp", "highlight", "idle"], "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "Animations/EstScore/Idle"},
            {"name": "ScoreUp", "clip": "Animations/EstScore/ScoreUp", "transitions": [{"to": "Idle", "exit": True}]},
            {"name": "Highlight", "clip": "Animations/EstScore/Highlight"},
        ],
        "anyState": [{"to": "ScoreUp", "trigger": "scoreUp"}, {"to": "Highlight", "trigger": "highlight"},
                     {"to": "Idle", "trigger": "idle"}],
    })

def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r

def wall(name, position, size):
    return {"name": name, "position": position, "scale": [size[0], size[1], 1],
            "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 1], "friction": 0.4}},
                           {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Board/Square", "color": "#3A4357", "sortingOrder": -1}}]}

def line(name, width, order):
    return {"name": name, "components": [{"type": "LineRenderer", "enabled": False, "fields": {
        "useWorldSpace": True, "startWidth": width, "endWidth": width, "sortingOrder": order,
        "colorGradient": {"start": "#FFFFFF", "end": "#FFFFFF"}}}]}

def scene():
    objects = [
        {"name": "ObjectPool", "components": [{"type": "ObjectPoolController"}]},
        # The frame-rate label is a developer's tool: it sits in this check scene, not in the player's.
        {"name": "FPSDisplay", "components": [{"type": "FPSDisplay"}]},
        {"name": "BoardCamera2D", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {
            "orthographic": True, "orthographicSize": 4, "backgroundColor": "#1B2030"}}]},
        {"name": "StageController", "components": [
            {"type": "StageController", "fields": {"circleManager": ref("CircleManager", "CircleManager")}},
            {"type": "BuffManager"},
            {"type": "UIAnimController", "fields": {"estimScoreAnim": ref("Canvas/EstScore", "Animator")}},
            {"type": "BoardTestTurns", "fields": {"buffs": [
                {"num": 13005, "level": 3}, {"num": 13006, "level": 1}, {"num": 13007, "level": 1},
                {"num": 13008, "level": 1}, {"num": 13009, "level": 2}]}}]},
        {"name": "TutorialManager", "components": [{"type": "TutorialManager", "fields": {
            "tutorialCircles": ["Prefabs/Board/TutorialCircles%02d" % s for s in range(1, 6)]}}]},
        {"name": "CircleManager", "components": [{"type": "CircleManager", "fields": {
            "circlePrefab": "Prefabs/Board/Circle", "circleShadowPrefab": "Prefabs/Board/CircleShadow",
            "initCount": 20, "cam": ref("BoardCamera2D", "Camera"), "estScoreUIAnim": ref("Canvas/EstScore", "Animator")}}],
         "children": [wall("Floor", [0, FLOOR_TOP - 0.3, 0], [4.9, 0.6]),
                      wall("WallL", [-2.4, 0, 0], [0.6, 8.8]),
                      wall("WallR", [2.4, 0, 0], [0.6, 8.8])]},
        {"name": "Input", "components": [
            {"type": "InputController"},
            {"type": "CircleSelector", "fields": {
                "connectionLine": ref("Input/ConnectionLine", "LineRenderer"),
                "guideLine": ref("Input/GuideLine", "LineRenderer"),
                "lineColors": [{"start": "#FF8A80", "end": "#D50000"},
                               {"start": "#82B1FF", "end": "#2962FF"},
                               {"start": "#FFF59D", "end": "#FFAB00"}],
                "nodePrefab": "Prefabs/Board/Node"}}],
         "children": [line("ConnectionLine", 0.16, 3), line("GuideLine", 0.07, 3)]},
        {"name": "Canvas", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 10}}],
         "children": [
             {"name": "EstScore", "layer": "UI", "components": [
                 {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                                      "anchoredPosition": [0, -160], "sizeDelta": [600, 160]}},
                 {"type": "Animator", "fields": {"controller": "Animators/EstScore"}}],
              "children": [{"name": "TextScore", "layer": "UI", "components": [
                  {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                  {"type": "Text", "fields": {"text": "", "fontSize": 110, "alignment": "MiddleCenter", "bold": True, "color": "#FFFFFF"}}]}]},
             {"name": "Hint", "layer": "UI", "components": [
                 {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                      "anchoredPosition": [0, -50], "sizeDelta": [-60, 90]}},
                 {"type": "Text", "fields": {"text": "Link three or more of one colour", "fontSize": 48, "alignment": "MiddleCenter",
                                             "color": "#C8D0E0"}}]}]},
    ]
    dump(out("Scenes", "BoardTest.json"), {"kind": "scene", "objects": objects})

if __name__ == "__main__":
    parse_args(__doc__)
    sprites()
    number_marks()
    templates()
    layouts()
    animator()
    scene()
