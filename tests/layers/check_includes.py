#!/usr/bin/env python3
"""Holds every #include of the game's folders to the layer table that CMakeLists.txt declares.

    check_includes.py [--root DIR] --layer core= --layer fx=core --layer board=fx,analytics,ads ...

Each --layer names a folder and the folders it uses directly; a folder may include its own
headers, those of every folder it reaches through that table, and platform/. platform/ includes
only itself. Includes are written from the repository root ("board/circle_manager.h"). A target
of its own per folder does not stop a header-only include through the shared include root: this
check does. Prints one line per refused include and exits 1 when there is any.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
PLATFORM = "platform"


def parse_layers(specs):
    uses = {}
    for spec in specs:
        name, _, deps = spec.partition("=")
        uses[name] = [d for d in deps.split(",") if d]
    for name, deps in uses.items():
        for d in deps:
            if d not in uses:
                sys.exit(f"check_includes: layer {name} uses {d}, which is not a layer")
    return uses


def reach(uses):
    """Every folder each layer may include, its own and platform/ among them."""
    allowed = {}

    def visit(name, trail):
        if name in allowed:
            return allowed[name]
        if name in trail:
            sys.exit("check_includes: the layers use each other in a circle: " + " -> ".join(trail + [name]))
        seen = {name, PLATFORM}
        for d in uses[name]:
            seen |= visit(d, trail + [name])
        allowed[name] = seen
        return seen

    for name in uses:
        visit(name, [])
    allowed[PLATFORM] = {PLATFORM}
    return allowed


def listed(folders):
    names = sorted(folders - {PLATFORM}) + [PLATFORM]
    return ", ".join(names[:-1]) + " and " + names[-1] if len(names) > 1 else names[0]


def refusals(root, uses):
    allowed = reach(uses)
    known = set(allowed)
    for folder in sorted(known):
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for filename in sorted(filenames):
                if not filename.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, filename)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quoted, target = m.group(1) == '"', m.group(2)
                        first = target.split("/", 1)[0]
                        if not quoted and first not in known:
                            continue  # a library's header
                        where = f"{rel}:{number}"
                        if ".." in target.split("/") or "/" not in target:
                            yield f'{where}: "{target}": write includes from the repository root ("{folder}/...")'
                        elif first not in allowed[folder]:
                            may = listed(allowed[folder] - {folder})
                            if first in known and folder in allowed[first]:
                                why = (f"{first} is above {folder}; to ask it, {folder} owns a small interface "
                                       f"that {first} fills (core/upcall.h)")
                            else:
                                why = f"{folder} uses only {may}"
                            yield f'{where}: {folder} may not include "{target}": {why}'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--layer", action="append", default=[], metavar="NAME=USES")
    args = parser.parse_args()
    found = list(refusals(os.path.abspath(args.root), parse_layers(args.layer)))
    for line in found:
        print(line)
    if found:
        runs = "include runs" if len(found) == 1 else "includes run"
        print(f"check_includes: {len(found)} {runs} against the layers that CMakeLists.txt declares (game_layer)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
