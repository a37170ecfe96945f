#!/usr/bin/env python3
"""Writes the flying reward icons "Sprites/FlyIcons/Gold", "Gem", "Key" and "QuestPoint": small
pictures that burst from a reward button and fly to their counters. It writes into assets/, or the
folder given as --out; what it writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from make_buff_assets import disc, line, poly, render, ring, star, union  # noqa: E402
from png_file import write_rgba  # noqa: E402

SIZE = 96

DARK_GOLD, GOLD, LIGHT_GOLD = (176, 118, 8), (250, 190, 30), (255, 232, 140)
DARK_GEM, GEM, LIGHT_GEM = (20, 110, 160), (60, 200, 240), (200, 245, 255)
DARK_KEY, KEY = (120, 80, 20), (232, 176, 64)
DARK_POINT, POINT, LIGHT_POINT = (90, 40, 150), (160, 90, 230), (235, 215, 255)

ICONS = {
    # A coin: rim, face and a raised star.
    "Gold": [(disc(0.5, 0.5, 0.46), DARK_GOLD), (disc(0.5, 0.5, 0.39), GOLD),
             (ring(0.5, 0.5, 0.33, 0.04), DARK_GOLD), (star(0.5, 0.52, 0.2, 0.09), LIGHT_GOLD)],
    # A cut gem: an outline, the body and a bright facet.
    "Gem": [(poly((0.22, 0.12), (0.78, 0.12), (0.96, 0.38), (0.5, 0.92), (0.04, 0.38)), DARK_GEM),
            (poly((0.26, 0.18), (0.74, 0.18), (0.88, 0.38), (0.5, 0.83), (0.12, 0.38)), GEM),
            (poly((0.26, 0.18), (0.5, 0.18), (0.38, 0.38), (0.12, 0.38)), LIGHT_GEM),
            (poly((0.38, 0.38), (0.62, 0.38), (0.5, 0.8)), LIGHT_GEM)],
    # A key: a ring bow, a shaft and two teeth.
    "Key": [(union(disc(0.3, 0.3, 0.24), line(0.3, 0.3, 0.86, 0.86, 0.2)), DARK_KEY),
            (union(disc(0.3, 0.3, 0.18), line(0.3, 0.3, 0.84, 0.84, 0.1)), KEY),
            (disc(0.3, 0.3, 0.08), DARK_KEY),
            (union(line(0.7, 0.7, 0.82, 0.58, 0.1), line(0.8, 0.8, 0.92, 0.68, 0.1)), KEY)],
    # A quest point: a star on a round badge.
    "QuestPoint": [(disc(0.5, 0.5, 0.46), DARK_POINT), (disc(0.5, 0.5, 0.39), POINT),
                   (star(0.5, 0.53, 0.32, 0.14), LIGHT_POINT)],
}


def main():
    for name, layers in ICONS.items():
        write_rgba(out("Sprites", "FlyIcons", name + ".png"), SIZE, SIZE, render(layers, SIZE))


if __name__ == "__main__":
    parse_args(__doc__)
    main()
