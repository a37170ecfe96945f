"""The two cameras: the battle camera over the upper part of the screen (the camera rig of the
battle goes on it) and the board's orthographic camera, whose name holds "2D" so the link input
finds it, over the lower part."""
from .layout import BATTLE_CAMERA_POS, BATTLE_CAMERA_TILT, BATTLE_FOV, BOARD_CAMERA_POS, BOARD_HALF_HEIGHT, BOARD_TOP
from .scene import comp, obj


def build(scene):
    scene.add(obj("BattleCamera", [comp(
        "Camera", fieldOfView=BATTLE_FOV, nearClipPlane=0.3, farClipPlane=60, depth=0,
        cullingLayers=["Default", "Player", "Enemy", "UI"],
        backgroundColor="#2B3550", rect={"x": 0, "y": BOARD_TOP, "width": 1, "height": 1 - BOARD_TOP})],
        position=BATTLE_CAMERA_POS, rotation=[BATTLE_CAMERA_TILT, 0, 0]))
    scene.add(obj("BoardCamera2D", [comp(
        "Camera", orthographic=True, orthographicSize=BOARD_HALF_HEIGHT, depth=1, backgroundColor="#1B2030",
        cullingLayers=["Default", "Circle", "UI"],
        rect={"x": 0, "y": 0, "width": 1, "height": BOARD_TOP})],
        position=BOARD_CAMERA_POS))
