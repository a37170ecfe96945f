"""The reveal boards over the whole menu: "GachaCharUI" for heroes and "GachaSkillUI" for skills.
Each holder carries its board's component and is inactive until a batch opens it; under a dim
that keeps every touch off the menu, the chest plays its opening (scripts/make_gacha_assets.py
writes its animator, the cards and their sprites), then the scrolling card board shows and, last, the button on it
that closes it."""
from .scene import comp, ref
from .widgets import button, fill, image, rect, text, ui

OVERLAYS = "Canvas/Menu/Overlays"
DIM = "#0B0F1AF2"
BOARD = "#1B2233FF"
GOLD = "#FFC53DFF"
OK = "#66BB6AFF"
CARD_W, CARD_H = 250, 330  # as the card templates
COLUMNS = 3


def chest():
    s = "Sprites/UI/Gacha/"
    return ui("Chest", [rect(pos=(0, 120), size=(600, 600)), comp("Animator", controller="Animators/GachaChest")], [
        ui("Glow", [rect(size=(760, 760)), image("#FFE082FF", s + "Glow")], active=False),
        ui("Rays", [rect(size=(900, 900)), image("#FFF3C4FF", s + "Rays")], active=False),
        ui("Box", [rect(pos=(0, -60), size=(440, 420))], [
            ui("Body", [rect(pos=(0, -80), size=(420, 240)), image("#8D5524FF", s + "ChestBody")]),
            ui("Band", [rect(pos=(0, -80), size=(56, 240)), image(GOLD, s + "Bar")]),
            ui("Rim", [rect(pos=(0, 30), size=(430, 26)), image(GOLD, s + "Bar")]),
            ui("Lid", [rect(pos=(0, 95), size=(440, 170)), image("#A0652EFF", s + "ChestLid")], [
                ui("Band", [rect(pos=(0, 0), size=(56, 170)), image(GOLD, s + "Bar")]),
            ]),
            ui("Lock", [rect(pos=(0, 10), size=(90, 110)), image(GOLD, s + "ChestLock")]),
        ], active=False),
    ])


def card_board(holder, title, reset_handler):
    path = f"{OVERLAYS}/{holder}/Board"
    # The reset button sits on the board, so a board hidden for the next batch's chest hides it too.
    reset = button("ResetButton", "OK", reset_handler, rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(560, 160)),
                   OK, label_size=80, target=f"{OVERLAYS}/{holder}", active=False)
    grid = comp("GridLayout", cellSize=[CARD_W, CARD_H], spacing=[40, 40], constraint="FixedColumnCount",
                constraintCount=COLUMNS, childAlignment="UpperCenter",
                padding={"left": 0, "right": 0, "top": 30, "bottom": 30})
    return ui("Board", [rect(pos=(0, 0), size=(1000, 1560)), image(BOARD, raycast=True),
                        comp("ScrollView", content=ref(path + "/Viewport/Contents"), viewport=ref(path + "/Viewport"),
                             horizontal=False, vertical=True)], [
        ui("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(900, 110)), text(title, 80, GOLD, bold=True)]),
        ui("Viewport", [rect((0, 0), (1, 1), pos=(0, 45), size=(-40, -370)), image("#00000001", raycast=True),
                        comp("Mask", showMaskGraphic=False)], [
            ui("Contents", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)), grid,
                            comp("SizeFitter", verticalFit="PreferredSize")]),
        ]),
        reset,
    ], active=False)


def board(holder, manager, reset_handler, title, fields):
    return ui(holder, [fill(), comp(manager, **fields)], [
        ui("Dim", [fill(), image(DIM, raycast=True)]),
        chest(),
        card_board(holder, title, reset_handler),
    ], active=False)


def build(scene):
    char = f"{OVERLAYS}/GachaCharUI"
    skill = f"{OVERLAYS}/GachaSkillUI"
    scene.add_child(OVERLAYS, board("GachaCharUI", "GachaCharUIManager", "PushResetButton", "NEW HEROES", dict(
        gachaUIBoard=ref(char + "/Board"), charCardPrefab="Prefabs/UI/GachaCharCard",
        chestAnim=ref(char + "/Chest"), resetButton=ref(char + "/Board/ResetButton"),
        charUIManager=ref("Canvas/Menu/Panels/CharUI"), playUIManager=ref("Canvas/Menu/Panels/PlayUI"))))
    scene.add_child(OVERLAYS, board("GachaSkillUI", "GachaSkillUIManager", "TestResetButtonPush", "NEW SKILLS", dict(
        gachaUIBoard=ref(skill + "/Board"), cardPrefab="Prefabs/UI/GachaSkillCard",
        collectAnim=ref(skill + "/Chest"), resetButton=ref(skill + "/Board/ResetButton"),
        skillUiManager=ref("Canvas/Menu/Panels/SkillUI"))))
    # The skill board's only way in: a free ten-draw button in the skill screen's top corner.
    scene.add_child("Canvas/Menu/Panels/SkillUI/Panel", button(
        "ButtonGachaTest", "DRAW x10", "TestGachaButtonPush", rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(230, 90)),
        "#7E57C2FF", label_size=34, target=skill, label_color="#FFFFFFFF"))
