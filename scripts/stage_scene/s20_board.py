"""The circle board and the link input, as the board's own test scene lays them out, moved under
the board camera."""
from .layout import BOARD_POS
from .scene import comp, obj, ref

FLOOR_TOP = -3.4  # board-local: where the pile rests


def wall(name, position, size):
    return obj(name, [comp("BoxCollider2D", size=[1, 1], friction=0.4),
                      comp("SpriteRenderer", sprite="Sprites/Board/Square", color="#3A4357", sortingOrder=-1)],
               position=position, scale=[size[0], size[1], 1])


def line(name, width):
    return obj(name, [comp("LineRenderer", enabled=False, useWorldSpace=True, startWidth=width, endWidth=width,
                           sortingOrder=3, colorGradient={"start": "#FFFFFF", "end": "#FFFFFF"})])


def build(scene):
    scene.add(obj("CircleManager", [comp(
        "CircleManager", circlePrefab="Prefabs/Board/Circle", circleShadowPrefab="Prefabs/Board/CircleShadow",
        initCount=20, cam=ref("BoardCamera2D"))],
        children=[wall("Floor", [0, FLOOR_TOP - 0.3, 0], [4.9, 0.6]),
                  wall("WallL", [-2.4, 0, 0], [0.6, 8.8]),
                  wall("WallR", [2.4, 0, 0], [0.6, 8.8])],
        position=BOARD_POS))
    scene.add(obj("Input", [
        comp("InputController"),
        comp("CircleSelector", connectionLine=ref("Input/ConnectionLine"),
             guideLine=ref("Input/GuideLine"),
             lineColors=[{"start": "#FF8A80", "end": "#D50000"},
                         {"start": "#82B1FF", "end": "#2962FF"},
                         {"start": "#FFF59D", "end": "#FFAB00"}],
             nodePrefab="Prefabs/Board/Node")],
        children=[line("ConnectionLine", 0.16), line("GuideLine", 0.07)]))
