#!/usr/bin/env python3
"""Writes the daily rewards panel's check mark "Sprites/DailyReward/Check": a green badge with a
white tick, shown on a claimed step. It writes into assets/, or the folder given as --out; what it
writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from make_buff_assets import disc, line, render, union  # noqa: E402
from png_file import write_rgba  # noqa: E402

SIZE = 128
CHECK = [(disc(0.5, 0.5, 0.47), (27, 94, 32)), (disc(0.5, 0.5, 0.41), (67, 160, 71)),
         (union(line(0.27, 0.52, 0.44, 0.69, 0.12), line(0.44, 0.69, 0.75, 0.33, 0.12)), (255, 255, 255))]

if __name__ == "__main__":
    parse_args(__doc__)
    write_rgba(out("Sprites", "DailyReward", "Check.png"), SIZE, SIZE, render(CHECK, SIZE))
