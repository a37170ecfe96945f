"""The skill screen, tab 3 of the menu: the holder "Canvas/Menu/Panels/SkillUI" with the skill
screen's manager, its opaque panel "Panel" (the equipped board of one slot per skill colour over
the scrolling list of every skill) and the skill popup after it (the skill's card, its preview
clip, level-up, equip and close). The list buttons are copies of "Prefabs/UI/SkillButton"
(scripts/make_skill_ui_assets.py writes it, with the icons and the level-up animator)."""
from .scene import comp, ref
from .widgets import WHITE, button, fill, image, rect, text, ui

HOLDER = "Canvas/Menu/Panels/SkillUI"
BACKDROP = "#141A2BFF"
BOARD_BG = "#232C44FF"
# The equipped board's slots, in the order the skill table first names each colour.
SLOTS = [("Red", "#E53935FF"), ("Blu", "#1E63E0FF"), ("Yel", "#F2C400FF")]
# Button colours, colour + 3 x tier: plain up to level 29, richer to 59, brightest from 60.
BTN_COLORS = ["#8E2F2CFF", "#2B4B8CFF", "#8C7420FF",
              "#C62828FF", "#1565C0FF", "#C79A00FF",
              "#FF5252FF", "#448AFFFF", "#FFD740FF"]
LIST_TOP = 470  # the list starts under the title and the equipped board
BTN_W, BTN_H = 320, 400


def slot(name, color, x):
    return ui("Slot" + name, [rect((0.5, 0.5), pos=(x, 0), size=(320, 300)), image(color)], [
        ui("Inner", [fill((-12, -12)), image(BOARD_BG)]),
        ui("ItemIcon", [rect(pos=(0, 40), size=(170, 170)), image()]),
        ui("TextLevel", [rect(pos=(0, -80), size=(300, 50)), text("Lv.0", 40, bold=True)]),
        ui("TextPower", [rect(pos=(0, -122), size=(300, 40)), text("0%", 34, "#FFE082FF", bold=True)]),
    ])


def panel():
    return ui("Panel", [fill(), image(BACKDROP, raycast=True)], [
        ui("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(1000, 90)), text("SKILLS", 72, bold=True)]),
        ui("SelectedBoard", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -125), size=(1020, 300))],
           [slot(name, color, (i - 1) * 340) for i, (name, color) in enumerate(SLOTS)]),
        ui("SkillPanel", [rect((0, 0), (1, 1), pivot=(0.5, 1), pos=(0, -LIST_TOP), size=(-20, -LIST_TOP - 10)),
                          image(BOARD_BG)], [
            ui("View", [fill((-20, -20)), image("#00000000", raycast=True), comp("Mask", showMaskGraphic=False),
                        comp("ScrollView", content=ref(HOLDER + "/Panel/SkillPanel/View/Content"),
                             viewport=ref(HOLDER + "/Panel/SkillPanel/View"), horizontal=False, vertical=True)], [
                ui("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)),
                               comp("GridLayout", cellSize=[BTN_W, BTN_H], spacing=[18, 18], constraint="FixedColumnCount",
                                    constraintCount=3, childAlignment="UpperCenter",
                                    padding={"left": 0, "right": 0, "top": 10, "bottom": 10}),
                               comp("SizeFitter", verticalFit="PreferredSize")]),
            ]),
        ]),
    ], active=False)


def card_bar(width, height, y, x=0):
    """The card bar (the screen sets how far "Fill" reaches) with the card count over it."""
    return ui("Slider", [rect(pos=(x, y), size=(width, height))], [
        ui("FillMask", [fill(), image("#0D1220FF"), comp("Mask", showMaskGraphic=True)], [
            ui("FillArea", [fill((-8, -8))], [ui("Fill", [fill(), image("#4CAF50FF")])]),
        ]),
        ui("TextCollectCnt", [fill(), text("0/0", int(height * 0.6), bold=True)]),
    ])


def top_card():
    # The skill's card: its icon in a ring of its colour, colour circles around, level, power, cards.
    decos = [ui("DecoCircles%02d" % (k + 1), [rect(pos=(x, y), size=(s, s)), image()])
             for k, (x, y, s) in enumerate(((-370, 190, 56), (-250, -190, 40), (-390, -120, 30), (-120, 205, 34)))]
    return ui("Top", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(880, 470)), image("#555555FF")], [
        ui("BgLight", [rect((0.5, 1), pivot=(0.5, 1), size=(880, 180)), image("#FFFFFF4D", "Sprites/UI/SkillScreen/ButtonLight")]),
        *decos,
        ui("ItemIconRound", [rect(pos=(-230, 10), size=(320, 320)), image(WHITE, "Sprites/Board/Ring")]),
        ui("ItemIcon", [rect(pos=(-230, 10), size=(250, 250)), image(), comp("Shadow", effectDistance=[8, -8])]),
        ui("TextLevel", [rect(pos=(190, 120), size=(460, 80)), text("Lv.0", 60, bold=True)]),
        ui("PowerLabel", [rect(pos=(190, 45), size=(460, 50)), text("POWER", 34, "#FFFFFFB3", bold=True)]),
        ui("TextPwr", [rect(pos=(190, -10), size=(460, 70)), text("0%", 54, "#FFE082FF", bold=True)]),
        card_bar(420, 56, -120, x=190),
        ui("LvUpFlash", [rect(size=(600, 600)), image("#FFFFFF80", "Sprites/Board/Ring")], active=False),
    ])


def popup():
    handler = "Canvas/Menu/Panels/SkillUI"
    return ui("PopupSkill", [fill(), image("#000000B3", raycast=True), comp("Animator", controller="Animators/SkillUI")], [
        ui("PopupWindow", [rect(size=(960, 1330)), image(BACKDROP, raycast=True)], [
            top_card(),
            # The previews are 3:2.
            ui("VideoFrame", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -525), size=(830, 560)), image("#000000FF")], [
                ui("VideoScreen", [fill((-20, -20)), image("#FFFFFFFF"),
                                   comp("VideoPlayer", targetImage=ref(HOLDER + "/PopupSkill/PopupWindow/VideoFrame/VideoScreen"),
                                        isLooping=True)]),
            ]),
            button("ButtonLevelUp", "LEVEL UP", "PushLvUpButton", rect((0.5, 0), pivot=(0.5, 0), pos=(-225, 50), size=(420, 150)),
                   "#66BB6AFF", label_size=60, target=handler),
            button("ButtonEquip", "EQUIP", "PushEquipButton", rect((0.5, 0), pivot=(0.5, 0), pos=(225, 50), size=(420, 150)),
                   "#FFB300FF", label_size=60, target=handler),
            button("ButtonClose", "X", "PushClosePopup", rect((1, 1), pivot=(1, 1), pos=(20, 20), size=(110, 110)),
                   "#ECEFF1FF", label_size=60, target=handler),
        ]),
    ], active=False)


def build(scene):
    scene.add_child("Canvas/Menu/Panels", ui("SkillUI", [
        fill(),
        comp("SkillUIManager",
             selectedUiBoard=ref(HOLDER + "/Panel/SelectedBoard"),
             collectedUiBoard=ref(HOLDER + "/Panel/SkillPanel/View/Content"),
             btnPrefab="Prefabs/UI/SkillButton",
             btnColors=BTN_COLORS,
             popupWindow=ref(HOLDER + "/PopupSkill"),
             skillUIAnim=ref(HOLDER + "/PopupSkill"),
             skillVideo=ref(HOLDER + "/PopupSkill/PopupWindow/VideoFrame/VideoScreen"),
             uiPanel=ref(HOLDER + "/Panel")),
    ], [panel(), popup()]))
