#!/usr/bin/env python3
"""Writes the battle scene's own designer data: the wave row's enemy icons. Run from the repository root; the files it writes are committed."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_board_assets import coverage, write_png  # noqa: E402

ASSETS = "assets"
PX = 100


def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def icons():
    """Enemy icons: 00 a passed enemy (a hollow ring with a cross), 01 an ordinary one (a disc),
    02 to 04 a boss of grade 1 to 3 (a disc with one to three notches cut in its top)."""
    base = os.path.join(ASSETS, "Sprites", "Wave")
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


if __name__ == "__main__":
    icons()
