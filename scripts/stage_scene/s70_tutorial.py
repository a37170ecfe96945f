"""The tutorial director and the lesson overlay: a marker over the board's bottom edge with the
five lesson pages above it, and the director that runs the lessons of stages 1 to 5."""
from .scene import comp, obj
from .tutorial_pages import overlay

CANVAS = "Canvas"
BOARD = "CircleManager"
CAMERA = "BoardCamera2D"
BOARD_BOTTOM_Y = -3.4  # the floor's top edge in the board's own space
CARD_Y = 620           # the page's centre, in canvas units above the board's bottom edge


def link(path, component):
    return {"ref": path, "component": component}


def build(scene):
    scene.add_child(BOARD, obj("StageBottom", position=(0, BOARD_BOTTOM_Y, 0)))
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
