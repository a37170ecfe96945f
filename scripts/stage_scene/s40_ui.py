"""The battle's canvas: the stage panel, the start menu with its start button and resource bar,
the pause button and pause screen, the wave row and the place of the HP bars. The battle's
other screens (buffs, stage end, tutorial, HUD) add theirs under "Canvas" in later sections.
Canvas units: 1080 wide; the battle fills the upper half of the screen, the board the lower."""
from .layout import BOARD_TOP
from .scene import comp, ref
from .widgets import button, image, rect, text, ui

WHITE = "#FFFFFFFF"
PANEL = "#1B2233E6"
ACCENT = "#FFB300FF"
# The enemies' colours, as the circles show them: Red, Blu, Yel.
ENEMY_TINTS = [[0.898, 0.2235, 0.2078, 1], [0.1176, 0.3882, 0.8784, 1], [0.949, 0.7686, 0, 1]]
ICONS = 5












def stage_panel():
    # In the upper part of the battle, under the frame-rate label of the top-left corner.
    return ui("StagePanel", [rect((0.5, 0.8), size=(900, 420)), comp("Animator", controller="Animators/StageEnd", unscaled=True)], [
        ui("StageNum", [rect((0.5, 0.5), size=(900, 200)), text("Level 01", 120, WHITE, bold=True)], scale=[0, 0, 1]),
        ui("Reward", [rect((0.5, 0.5), size=(860, 400)), image(PANEL, raycast=False)], [
            ui("GoldCnt", [rect((0.5, 0.5), pos=(0, 60), size=(800, 110)), text("0", 90, "#FFD54FFF", bold=True)]),
            ui("KeyCnt", [rect((0.5, 0.5), pos=(0, -70), size=(800, 110)), text("X0", 80, "#E0E0E0FF", bold=True)]),
        ], scale=[0, 0, 1]),
    ])


def menu():
    # The start menu of a stage set up and not started: the start button over the board and the
    # resource bar along the top.
    return ui("Menu", [rect((0, 0), (1, 1), size=(0, 0))], [
        ui("TopMenu", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 130)), comp("Animator")]),
        button("StartButton", "START", "StartGame", rect((0.5, BOARD_TOP + 0.047), size=(520, 160)), ACCENT, label_size=90),
    ])


def pause():
    return [
        button("PauseButton", "II", "PauseButtonPushed", rect((1, 1), pivot=(1, 1), pos=(-24, -36), size=(110, 110)),
               color="#FFFFFFCC", label_size=56),
        ui("PauseScreen", [rect((0, 0), (1, 1), size=(0, 0)), image("#000000B3", raycast=True)], [
            ui("Title", [rect((0.5, 0.62), size=(800, 160)), text("PAUSED", 110, WHITE, bold=True)]),
            button("ResumeButton", "RESUME", "PauseButtonPushed", rect((0.5, 0.5), size=(560, 170)), ACCENT),
            button("TitleButton", "TO TITLE", "GetToTitle", rect((0.5, 0.39), size=(560, 170)), color="#B0BEC5FF"),
        ], active=False),
    ]


def wave_row():
    spacing = 170
    icons = []
    for i in range(ICONS):
        x = (i - (ICONS - 1) / 2) * spacing
        icons.append(ui("Icon%02d" % (i + 1), [rect((0.5, 0.5), pos=(x, -40), size=(110, 110))], [
            ui("EndWave", [rect((0.5, 0.5), pos=(spacing / 2, 0), size=(14, 70)), image("#FFFFFFCC", raycast=False)], [
                ui("Image", [rect((0.5, 0.5), pos=(0, 0), size=(30, 30)), image(ACCENT, "Sprites/Board/Disc", raycast=False)]),
            ]),
            ui("ColorCircle", [rect((0.5, 0.5), size=(96, 96)), image(WHITE, "Sprites/Wave/EnemyIcon01", raycast=False)]),
            ui("RoundCircle", [rect((0.5, 0.5), size=(140, 140)), image(WHITE, "Sprites/Board/Ring", raycast=False)]),
        ]))
    # Along the bottom of the battle, just over the board.
    return ui("WaveRow", [
        rect((0.5, BOARD_TOP), pivot=(0.5, 0), pos=(0, 10), size=(900, 200)),
        comp("EnemyWaveShow",
             iconList=[ref("Canvas/WaveRow/Icons/Icon%02d" % (i + 1)) for i in range(ICONS)],
             atbColors=ENEMY_TINTS,
             enemyIcons=["Sprites/Wave/EnemyIcon%02d" % k for k in range(5)],
             waveText=ref("Canvas/WaveRow/WaveText"),
             iconListLine=ref("Canvas/WaveRow/IconLine"))], [
        ui("WaveText", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(600, 70)), text("WAVE 0/0", 54, WHITE, bold=True)]),
        ui("IconLine", [rect((0.5, 0.5), pos=(15, -40), size=(spacing * (ICONS - 1), 10)), image("#FFFFFF66", raycast=False)],
           scale=[1.15, 1, 1]),
        ui("Icons", [rect((0.5, 0.5), size=(0, 0))], icons),
    ], active=False)


def est_score():
    # The link's score estimate over the board, on a dark plate that keeps it readable over the
    # circles; its animator (scripts/make_board_assets.py) shows both only while a chain is made
    # or taken. The board fires "highlight" and "idle".
    return ui("EstScore", [rect((0.5, BOARD_TOP), pivot=(0.5, 1), pos=(0, -20), size=(600, 160)),
                           comp("Animator", controller="Animators/EstScore")], [
        ui("Plate", [rect((0.5, 0.5), size=(340, 150)), image("#0D1220D9", "Sprites/Board/Disc", raycast=False)],
           scale=[0, 0, 1]),
        ui("TextScore", [rect((0, 0), (1, 1), size=(0, 0)), text("", 110, WHITE, bold=True)], scale=[0, 0, 1])])


def build(scene):
    scene.add(ui("Canvas", [comp("RectTransform"), comp("Canvas", sortingOrder=10, referenceWidth=1080)], [
        ui("HealthBars", [rect((0, 0), (1, 1), size=(0, 0))], active=False),
        wave_row(),
        est_score(),
        stage_panel(),
        menu(),
        *pause(),
    ]))
    stage = next(c for c in scene.find("StageController")["components"] if c["type"] == "StageController")
    stage["fields"].update(
        startEndAnim=ref("Canvas/StagePanel"), pauseScreen=ref("Canvas/PauseScreen"), enemyWaveUI=ref("Canvas/WaveRow"),
        healthBarUI=ref("Canvas/HealthBars"), menuUI=ref("Canvas/Menu"))
    enemy = next(c for c in scene.find("Enemy")["components"] if c["type"] == "EnemyController")
    enemy.setdefault("fields", {})["enemyWaveShow"] = ref("Canvas/WaveRow")
    board = next(c for c in scene.find("CircleManager")["components"] if c["type"] == "CircleManager")
    board["fields"]["estScoreUIAnim"] = ref("Canvas/EstScore")
    popups = next(c for c in scene.find("StageController")["components"] if c["type"] == "UIAnimController")
    popups.setdefault("fields", {})["estimScoreAnim"] = ref("Canvas/EstScore")
