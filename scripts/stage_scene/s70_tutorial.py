"""The tutorial director and the lesson overlay: a marker over the board's bottom edge with the
five lesson pages above it, and the director that runs the lessons of stages 1 to 5."""
import importlib
import sys

from .scene import comp, obj
from .tutorial_pages import CARD_SIZE, overlay

CANVAS = "Canvas"
BOARD = "CircleManager"
CAMERA = "BoardCamera2D"


def rows_above_board(scene):
    """Canvas units that the rows resting on the board's top edge (the wave row) take up."""
    try:
        rt = next(c for c in scene.find(CANVAS + "/WaveRow")["components"] if c["type"] == "RectTransform")["fields"]
    except (KeyError, StopIteration):
        return 0
    return rt["anchoredPosition"][1] + rt["sizeDelta"][1]


def card_y(layout, floor_top, above):
    """The page sits over the battle, above the rows on the board's top edge, so that the whole
    pile and the wave row stay in sight: its centre in canvas units above the board's bottom
    edge, for a 9:16 screen."""
    view = 1920 * layout.BOARD_TOP  # the board camera's height in canvas units
    bottom = view / 2 + (layout.BOARD_POS[1] + floor_top - layout.BOARD_CAMERA_POS[1]) * view / (2 * layout.BOARD_HALF_HEIGHT)
    return round(view - bottom + above + CARD_SIZE[1] / 2 + 10)


def link(path, component):
    return {"ref": path, "component": component}


def build(scene):
    names = {o["name"] for o in scene.tops}
    if CANVAS not in names or BOARD not in names:
        print("s70_tutorial: no battle canvas or board yet; the tutorial waits for them", file=sys.stderr)
        return
    layout = importlib.import_module(".layout", __package__)
    floor_top = importlib.import_module(".s20_board", __package__).FLOOR_TOP
    scene.add_child(BOARD, obj("StageBottom", position=(0, floor_top, 0)))
    # Over the battle's screens but under the pause screen, which a lesson may open.
    canvas = scene.find(CANVAS)["children"]
    below = next((i for i, o in enumerate(canvas) if o["name"] == "PauseButton"), len(canvas))
    canvas.insert(below, overlay(card_y(layout, floor_top, rows_above_board(scene))))
    marker = CANVAS + "/TutBotPos"
    scene.add(obj("TutorialManager", [comp(
        "TutorialManager",
        tutorialCircles=["Prefabs/Board/TutorialCircles%02d" % s for s in range(1, 6)],
        stageBottom={"ref": BOARD + "/StageBottom"},
        tutAnim=link(marker + "/TutorialOverlay", "Animator"),
        tutBotPos=link(marker, "RectTransform"),
        cam2D=link(CAMERA, "Camera"))]))
