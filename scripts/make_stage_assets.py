#!/usr/bin/env python3
"""Writes the battle scene's own designer data: the wave row's enemy icons and the turn marker over
the combatant whose turn it is. It writes into assets/, or the folder given as --out; what it writes
is committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402

from make_board_assets import coverage, write_png  # noqa: E402

PX = 100


def icons():
    """Enemy icons: 00 a passed enemy (a hollow ring with a cross), 01 an ordinary one (a disc),
    02 to 04 a boss of grade 1 to 3 (a disc with one to three notches cut in its top)."""
    base = out("Sprites", "Wave")
    c = PX / 2

    def disc(x, y):
        return math.hypot(x - c, y - c) <= c - 1

    def passed(x, y):
        d = math.hypot(x - c, y - c)
        ring = c - 12 <= d <= c - 1
        cross = d <= c - 12 and (abs((x - c) - (y - c)) <= 6 or abs((x - c) + (y - c)) <= 6)
        return ring or cross

    def boss(n):
        def inside(x, y):
            if not disc(x, y):
                return False
            # Crown points: n bright spikes stand out of the disc as holes along the top.
            for i in range(n):
                cx = c + (i - (n - 1) / 2) * 26
                if abs(x - cx) <= 7 and 12 <= y <= 44:
                    return False
            return True
        return inside

    write_png(os.path.join(base, "EnemyIcon00.png"), PX, lambda x, y: coverage(passed, x, y))
    write_png(os.path.join(base, "EnemyIcon01.png"), PX, lambda x, y: coverage(disc, x, y))
    for g in (1, 2, 3):
        write_png(os.path.join(base, "EnemyIcon%02d.png" % (g + 1)), PX, lambda x, y, g=g: coverage(boss(g), x, y))


TURN_MARKER_LIFETIME = 1.2  # seconds of game time before the marker goes back to the pool


def turn_marker():
    """A yellow arrow pointing down at the combatant's head; it drops in, bobs twice and shrinks away."""
    c = PX / 2

    def arrow(x, y):
        # Image rows run top down: a short shaft, then a triangle narrowing to its point below.
        if 8 <= y < 40:
            return abs(x - c) <= 13
        return 40 <= y <= 92 and abs(x - c) <= (92 - y) * 0.8

    write_png(out("Sprites", "Battle", "TurnArrow.png"), PX, lambda x, y: coverage(arrow, x, y))

    def keys(pairs):
        return [{"time": t, "value": list(v)} for t, v in pairs]

    size = 0.45
    blink = {"length": TURN_MARKER_LIFETIME, "loop": False, "curves": [
        {"path": "Arrow", "property": "scale", "keys": keys([(0, (0, 0, 1)), (0.12, (size * 1.3, size * 1.3, 1)),
                                                              (0.24, (size, size, 1)), (0.95, (size, size, 1)),
                                                              (TURN_MARKER_LIFETIME, (0, 0, 1))])},
        {"path": "Arrow", "property": "position", "keys": keys([(0, (0, 0.6, 0)), (0.24, (0, 0.25, 0)), (0.45, (0, 0.4, 0)),
                                                                 (0.66, (0, 0.25, 0)), (0.87, (0, 0.4, 0)),
                                                                 (TURN_MARKER_LIFETIME, (0, 0.25, 0))])}]}
    idle = {"length": 0.1, "loop": False, "curves": [
        {"path": "Arrow", "property": "scale", "keys": keys([(0, (0, 0, 1)), (0.1, (0, 0, 1))])}]}
    dump(out("Animations", "TurnArrow", "Blink.clip"), blink)
    dump(out("Animations", "TurnArrow", "Idle.clip"), idle)
    dump(out("Animators", "TurnArrow.controller"), {
        "triggers": ["blink"], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Animations/TurnArrow/Idle"},
                   {"name": "Blink", "clip": "Animations/TurnArrow/Blink"}],
        "anyState": [{"to": "Blink", "trigger": "blink"}]})
    dump(out("Prefabs", "Battle", "TurnArrow.json"), {"kind": "template", "root": {
        "name": "TurnArrow",
        "components": [{"type": "Animator", "fields": {"controller": "Animators/TurnArrow"}},
                       {"type": "PooledInstance", "fields": {"lifeTime": TURN_MARKER_LIFETIME}}],
        "children": [{"name": "Arrow", "scale": [0, 0, 1], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Battle/TurnArrow", "color": "#FFD23A", "sortingOrder": 5}}]}]}})


if __name__ == "__main__":
    parse_args(__doc__)
    icons()
    turn_marker()
