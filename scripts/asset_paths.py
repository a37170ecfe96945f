"""Where the asset scripts write and read. Every script writes under one output folder, the
repository's assets/ unless its command line says `--out DIR` (the asset check regenerates
everything into a temporary folder that way and compares). The designers' own tables are read
from the repository's assets/ wherever the output goes."""
import argparse
import os

REPO_ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")

_out = REPO_ASSETS


def parse_args(description, add_arguments=None):
    """Reads the script's command line: `--out DIR`, and whatever `add_arguments(parser)` adds.
    Returns the parsed arguments."""
    global _out
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=REPO_ASSETS, metavar="DIR",
                        help="the folder to write into (default: the repository's assets/)")
    if add_arguments:
        add_arguments(parser)
    args = parser.parse_args()
    _out = os.path.abspath(args.out)
    return args


def out(*parts):
    """A path under the output folder."""
    return os.path.join(_out, *parts)


def source(*parts):
    """A path under the repository's assets/: the hand-written tables the scripts read."""
    return os.path.join(REPO_ASSETS, *parts)
