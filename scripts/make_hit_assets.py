#!/usr/bin/env python3
"""Writes the battle's own particle effects: the hit effects "Prefabs/Particles/Hit/Hit00" (the
basic hit, white) and "Hit01" to "Hit14" (one per skill, in the skill's colour), and the two
extra effects the battle plays itself, "Prefabs/Particles/Particle17" (a recovery of HP)
and "Particle18" (a new hero entering). It writes into assets/, or the folder given as --out;
what it writes is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402

SKILLS = 14
# The skills' colours in table order: Red, Blu, Yel, then again; each with its burst size.
SKILL_HITS = [("#FF5A3C", 12), ("#3C8CFF", 14), ("#FFD23C", 10)]


def effect(path, burst, color, duration, speed, size, life):
    """A one-shot burst that plays when taken from the pool and goes back after `life` seconds."""
    name = os.path.basename(path)
    dump(out(path + ".json"), {"kind": "template", "root": {"name": name, "components": [
        {"type": "ParticleSystem", "fields": {
            "duration": duration, "loop": False, "playOnEnable": True, "lifetime": duration,
            "speed": speed, "particleSize": size, "burst": burst, "startColor": color}},
        {"type": "PooledInstance", "fields": {"lifeTime": life}}]}})


def main():
    effect("Prefabs/Particles/Hit/Hit00", 8, "#FFFFFF", 0.3, 2.5, 0.15, 0.6)
    for n in range(1, SKILLS + 1):
        color, burst = SKILL_HITS[(n - 1) % 3]
        effect("Prefabs/Particles/Hit/Hit%02d" % n, burst, color, 0.4, 3, 0.2, 0.8)
    effect("Prefabs/Particles/Particle17", 16, "#7CFF7C", 0.8, 1.5, 0.25, 1.2)
    effect("Prefabs/Particles/Particle18", 20, "#FFF0A0", 0.8, 2, 0.25, 1.2)


if __name__ == "__main__":
    parse_args(__doc__)
    main()
