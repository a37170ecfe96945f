#!/usr/bin/env python3
"""Writes the battle scene "Stage01" from its sections in scripts/stage_scene/. Each section is a
module with `build(scene)`; sections run in file-name order, so one that places objects under
another's (the canvas, the menu) sorts after it. It writes into assets/, or the folder given as
--out; what it writes is committed."""
import importlib
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402

import stage_scene  # noqa: E402
from stage_scene.scene import Scene  # noqa: E402


def main():
    scene = Scene()
    names = sorted(m.name for m in pkgutil.iter_modules(stage_scene.__path__) if m.name[:1] == "s" and m.name[1:3].isdigit())
    for name in names:
        importlib.import_module("stage_scene." + name).build(scene)
    dump(out("Scenes", "Stage01.json"), {"kind": "scene", "objects": scene.tops}, indent=2)


if __name__ == "__main__":
    parse_args(__doc__)
    main()
