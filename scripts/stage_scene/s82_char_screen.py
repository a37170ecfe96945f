"""The character screen in the menu's panel space: the previewed hero's card with equip and
level-up buttons along the top, the sort button, and the list of every hero as a grid of cards
(copies of "Prefabs/UI/CharButton", written by scripts/make_char_screen_assets.py). The level-up
popup is the holder's second child, over the whole panel."""
from .scene import comp, ref
from .widgets import fill, image, on_click, rect, text, ui

HOLDER = "Canvas/Menu/Panels/CharUI"
WHITE = "#FFFFFFFF"
INK = "#1B2233FF"
BACK = "#1E2638FF"
CARD = "#2A3450FF"
GOLD = "#FFD54FFF"
# Card background per hero grade, 1 to 5: grey, green, blue, purple, orange.
GRADE_COLORS = ["#8D99AEFF", "#43A047FF", "#1E88E5FF", "#8E24AAFF", "#FB8C00FF"]

INFO_H = 440
SORT_H = 110


def button(name, label, handler, rt, color, label_size=52, label_name="Label", label_color=WHITE):
    return ui(name, [rt, image(color, raycast=True), comp("Button", onClick=[on_click(HOLDER, handler)])],
              [ui(label_name, [fill(), text(label, label_size, label_color, bold=True)])])


def stat(name, sprite, pos, width=330):
    """A stat line: its inline icon and its text."""
    return [ui(name + "Icon", [rect((0, 1), pivot=(0, 1), pos=(pos[0], pos[1] - 6), size=(56, 56)), image(WHITE, sprite)]),
            ui(name, [rect((0, 1), pivot=(0, 1), pos=(pos[0] + 70, pos[1]), size=(width, 68)),
                      text("0", 54, WHITE, bold=True, align="MiddleLeft")])]


def info_panel():
    """The previewed hero: portrait on its grade colour, level, power, HP, equip and level-up."""
    card = [
        ui("BgCard", [rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(340, 380)), image(GRADE_COLORS[0])]),
        ui("ItemIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(60, 10), size=(300, 300)), image(WHITE)]),
        ui("TextLevel", [rect((0, 1), pivot=(0, 1), pos=(420, -40), size=(600, 80)),
                         text("Lv : 1", 64, GOLD, bold=True, align="MiddleLeft")]),
        *stat("TextPwr", "Sprites/Inline/Pwr", (420, -130)),
        *stat("TextHP", "Sprites/Inline/Hp", (420, -205)),
        ui("SelectedBecon", [rect((0, 0), pivot=(0, 0), pos=(60, 50), size=(300, 56)), image("#000000B0")],
           [ui("Label", [fill(), text("EQUIPPED", 40, GOLD, bold=True)])]),
        button("ButtonSelect", "EQUIP", "PushEquipButton", rect((0, 0), pivot=(0, 0), pos=(420, 36), size=(280, 120)),
               "#43A047FF", label_name="TextSelect"),
        button("ButtonLevelUp", "LEVEL UP", "OpenLvUpPopUp", rect((0, 0), pivot=(0, 0), pos=(720, 36), size=(320, 120)),
               "#FB8C00FF"),
    ]
    return ui("CharPanel", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, INFO_H)), image(CARD)],
              [ui("ImageSelectedChar", [fill()], card)])


def sort_bar():
    return ui("SortBar", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -INFO_H), size=(0, SORT_H))], [
        ui("Title", [rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(500, 90)),
                     text("HEROES", 60, WHITE, bold=True, align="MiddleLeft")]),
        ui("SortButton", [rect((1, 0.5), pivot=(1, 0.5), pos=(-40, 0), size=(380, 86)), image("#3949ABFF", raycast=True),
                          comp("Button", onClick=[on_click(HOLDER, "PushSortButton")])],
           [ui("Caption", [rect((0, 0), (0.45, 1), size=(0, 0)), text("SORT", 38, "#C5CAE9FF", bold=True)]),
            ui("Text", [rect((0.4, 0), (1, 1), size=(0, 0)), text("POWER", 46, WHITE, bold=True)])]),
    ])


def hero_list():
    top = INFO_H + SORT_H
    content = ui("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)),
                             comp("GridLayout", cellSize=[240, 330], spacing=[20, 24], constraint="FixedColumnCount",
                                  constraintCount=4, childAlignment="UpperCenter",
                                  padding={"left": 0, "right": 0, "top": 16, "bottom": 16}),
                             comp("SizeFitter", verticalFit="PreferredSize")])
    viewport = ui("Viewport", [fill(), image("#00000000", raycast=True), comp("Mask", showMaskGraphic=False)], [content])
    return ui("ScrollView", [rect((0, 0), (1, 1), pivot=(0.5, 1), pos=(0, -top), size=(0, -top)),
                             comp("ScrollView", content=ref(HOLDER + "/Panel/ScrollView/Viewport/Content"),
                                  viewport=ref(HOLDER + "/Panel/ScrollView/Viewport"), vertical=True)], [viewport])


def top_card():
    """The popup's hero card: the portrait over its silhouette, level, power, HP and cards."""
    bar = ui("Slider", [rect((0.5, 0), pos=(0, 50), size=(360, 56))], [
        ui("Back", [fill(), image("#0D1220E6")]),
        ui("FillMask", [fill((-8, -8))], [ui("FillArea", [fill()], [ui("Fill", [fill(), image("#4FC3F7FF")])])]),
        ui("TextCollectCnt", [fill(), text("0/1", 40, WHITE, bold=True)]),
    ])
    return ui("Top", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(420, 560)), image(GRADE_COLORS[0])], [
        ui("ItemShadow", [rect((0.5, 1), pivot=(0.5, 1), pos=(8, -96), size=(320, 320)), image("#FFFFFF80")]),
        ui("ItemIcon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -90), size=(320, 320)), image(WHITE)]),
        ui("TextLevel", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -10), size=(-30, 80)),
                         text("Lv.1", 60, WHITE, bold=True, align="MiddleLeft")]),
        ui("PwrIcon", [rect((0, 0), pos=(40, 130), size=(44, 44)), image(WHITE, "Sprites/Inline/Pwr")]),
        ui("TextPwr", [rect((0, 0), pivot=(0, 0.5), pos=(68, 130), size=(140, 60)),
                       text("0", 44, WHITE, bold=True, align="MiddleLeft")]),
        ui("HpIcon", [rect((0.5, 0), pos=(20, 130), size=(44, 44)), image(WHITE, "Sprites/Inline/Hp")]),
        ui("TextHP", [rect((0.5, 0), pivot=(0, 0.5), pos=(48, 130), size=(160, 60)),
                      text("0", 44, WHITE, bold=True, align="MiddleLeft")]),
        bar,
    ])


def offer(name, label_name, handler, x, color):
    """One purchase offer: what it gives (three lines) and its button with the gold price."""
    return [
        ui(label_name + "Back", [rect((0.5, 0), pos=(x, 420), size=(430, 250)), image("#141A28FF")]),
        ui(label_name, [rect((0.5, 0), pos=(x, 420), size=(400, 230)), text("", 46, WHITE, bold=True)]),
        ui(name, [rect((0.5, 0), pos=(x, 200), size=(430, 150)), image(color, raycast=True),
                  comp("Button", onClick=[on_click(HOLDER, handler)])],
           [ui("CoinIcon", [rect((0, 0.5), pos=(80, 0), size=(70, 70)), image(GOLD, "Sprites/StageEnd/Coin")]),
            ui("TextCost", [rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(40, 0), size=(-120, 0)),
                            text("0", 60, WHITE, bold=True)])]),
    ]


def popup():
    window = ui("LevelUpWindow", [rect(pos=(0, 0), size=(1000, 1300)), image(BACK, raycast=True)], [
        top_card(),
        *offer("ButtonLevelUp1", "TextLevelUp1", "PushLvUpButton", -240, "#1E88E5FF"),
        *offer("ButtonLevelUpMax", "TextLevelUpMax", "PushLvUpMaxButton", 240, "#8E24AAFF"),
        ui("Caption1", [rect((0.5, 0), pos=(-240, 580), size=(430, 60)), text("LEVEL UP", 44, GOLD, bold=True)]),
        ui("CaptionMax", [rect((0.5, 0), pos=(240, 580), size=(430, 60)), text("MAX", 44, GOLD, bold=True)]),
        button("ButtonClose", "CLOSE", "PushClosePopup", rect((0.5, 0), pos=(0, 70), size=(420, 100)), "#546E7AFF",
               label_size=48),
    ])
    return ui("PopupWindow", [fill(), comp("Animator", controller="Animators/CharLvUp")],
              [ui("Dim", [fill(), image("#000000C0", raycast=True)]), window], active=False)


def build(scene):
    panel = ui("Panel", [fill(), image(BACK, raycast=True)], [info_panel(), sort_bar(), hero_list()], active=False)
    manager = comp("CharUIManager",
                   collectedUiBoard=ref(HOLDER + "/Panel/ScrollView/Viewport/Content"),
                   btnPrefab="Prefabs/UI/CharButton",
                   btnColors=GRADE_COLORS,
                   popupWindow=ref(HOLDER + "/PopupWindow"),
                   sortOrder=ref(HOLDER + "/Panel/SortBar/SortButton/Text"),
                   selectedCharBecon=ref(HOLDER + "/Panel/CharPanel/ImageSelectedChar/SelectedBecon"),
                   sRect=ref(HOLDER + "/Panel/ScrollView"),
                   uiPanel=ref(HOLDER + "/Panel"))
    scene.add_child("Canvas/Menu/Panels", ui("CharUI", [fill(), manager], [panel, popup()]))
