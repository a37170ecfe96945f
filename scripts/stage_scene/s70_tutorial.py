"""The tutorial director and the lesson overlay: a marker over the board's bottom edge with the
five lesson pages above it, and the director that runs the lessons of stages 1 to 5."""
from .layout import BOARD_CAMERA_POS, BOARD_HALF_HEIGHT, BOARD_POS, BOARD_TOP
from .s20_board import FLOOR_TOP
from .scene import comp, obj
from .tutorial_pages import CARD_SIZE, overlay

CANVAS = "Canvas"
BOARD = "CircleManager"
CAMERA = "BoardCamera2D"

# The page sits just above the board, over the battle, so that the whole pile stays in sight:
# its centre in canvas units above the board's bottom edge, for a 9:16 screen.
_BOARD_VIEW = 1920 * BOARD_TOP  # the board camera's height in canvas units
_BOTTOM = _BOARD_VIEW / 2 + (BOARD_POS[1] + FLOOR_TOP - BOARD_CAMERA_POS[1]) * _BOARD_VIEW / (2 * BOARD_HALF_HEIGHT)
CARD_Y = round(_BOARD_VIEW - _BOTTOM + CARD_SIZE[1] / 2 + 30)


def link(path, component):
    return {"ref": path, "component": component}


def build(scene):
    scene.add_child(BOARD, obj("StageBottom", position=(0, FLOOR_TOP, 0)))
    # Over the battle's screens but under the pause screen, which a lesson may open.
    canvas = scene.find(CANVAS)["children"]
    below = next((i for i, o in enumerate(canvas) if o["name"] == "PauseButton"), len(canvas))
    canvas.insert(below, overlay(CARD_Y))
    marker = CANVAS + "/TutBotPos"
    scene.add(obj("TutorialManager", [comp(
        "TutorialManager",
        tutorialCircles=["Prefabs/Board/TutorialCircles%02d" % s for s in range(1, 6)],
        stageBottom={"ref": BOARD + "/StageBottom"},
        tutAnim=link(marker + "/TutorialOverlay", "Animator"),
        tutBotPos=link(marker, "RectTransform"),
        cam2D=link(CAMERA, "Camera"))]))
