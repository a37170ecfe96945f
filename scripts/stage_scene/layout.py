"""Where the battle scene's parts stand, shared by its sections: the battle around the world
origin in the upper part of the screen, the circle board far below it in the lower part."""
import math

# The screen, from the bottom: the board's camera up to BOARD_TOP, the battle's above it.
BOARD_TOP = 0.5

# The battle: the two combatants face each other across the origin, where attacks are made.
HERO_POS = [-1.5, 0, 0]
ENEMY_POS = [1.5, 0, 0]
# Framed so the combatants (about 1.7 tall) stand over the wave row, under the top texts.
BATTLE_CAMERA_POS = [0, 1.75, -5.9]
BATTLE_CAMERA_TILT = 5  # degrees down
BATTLE_FOV = 40
# The camera rig (s15_camera_rig.py) carries the battle's two cameras held back inside it, so
# that its eased zooms, which move the rig to a point of the action, frame that point rather
# than put the camera on it. The clips zoom in toward a point one unit below what they show, so
# the cameras look at the point one unit above the rig on the combatants' plane (z = 0).
CAMERA_IN_RIG = [0, round(1 + 5.9 * math.tan(math.radians(BATTLE_CAMERA_TILT)), 4), -5.9]
CAMERA_RIG_POS = [round(c - o, 4) for c, o in zip(BATTLE_CAMERA_POS, CAMERA_IN_RIG)]

# The board, out of the battle camera's sight.
BOARD_POS = [0, -40, 0]
BOARD_HALF_HEIGHT = 2.5  # the board camera's orthographic size; the drop line is 2 below its top
BOARD_CAMERA_POS = [0, BOARD_POS[1] - 1.4, -10]

# The menu of a stage set up and not started (canvas units, 1080 wide; the canvas is as tall as
# the screen's shape makes it, 1920 on a 9:16 screen). The resource bar along the top, the tab
# bar along the bottom; the open tab's panel fills the space between them, except the play
# panel, which leaves the battle and the board in sight.
TOP_BAR_H = 130
TAB_BAR_H = 190
