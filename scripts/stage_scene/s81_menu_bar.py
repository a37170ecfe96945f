"""The menu's tab bar along the bottom and the play panel, the tab opened on every show of the
menu. Five tabs (shop, heroes, play, skills and a fifth that no stage unlocks), each a button
with its pictogram and name, a lock cover "ImageBlock" (with the name and a lock that shakes when
the locked tab is pressed) and, on the heroes and skills tabs, a
"new" badge "ImageNew" with its "Border"; the open tab shows a raised, lit look instead of its
button. The play panel is transparent: the battle, the board and START stay in sight; it holds
the 10-key hero draw right of START and its two stage-gated items left of it. The tabs' panels
and the draw's board are built by later sections; s89_menu_tabs.py wires them in."""
from .layout import BOARD_TOP, TAB_BAR_H, TOP_BAR_H
from .scene import comp, ref
from .widgets import INK, WHITE, fill, image, on_click, rect, text, ui

BAR = "Canvas/Menu/MenuBar"
PLAY = "Canvas/Menu/Panels/PlayUI"
BAR_BG = "#141A28F5"
TAB_FACE = "#2A3550FF"
TAB_ICON = "#B8C2E0FF"
FOCUS = "#FFB300FF"
LOCKED = "#0B0F18C0"
LOCKED_TEXT = "#B8C2D6FF"
# Tab order: shop, heroes, play, skills, the fifth.
TABS = [("Shop", "SHOP"), ("Heroes", "HEROES"), ("Play", "PLAY"), ("Skills", "SKILLS"), ("More", "SOON")]
BADGED = (1, 3)
TAB_W = 1080 / len(TABS)


def slot(i, height, lift=0):
    return rect((0, 0), pivot=(0.5, 0), pos=(TAB_W * (i + 0.5), 10 + lift), size=(TAB_W - 12, height))


def off(component):
    component["enabled"] = False
    return component


def badge():
    # Off until the bar finds something new; its border pulses while it shows.
    return ui("ImageNew", [rect((1, 1), pos=(-34, -30), size=(58, 58)),
                           off(image(WHITE, "Sprites/Menu/NewBadge")),
                           comp("Animator", controller="Animators/MenuBadge")], [
        ui("Border", [rect(size=(74, 74)), off(image(WHITE, "Sprites/Board/Ring"))])])


def tab(i, key, label):
    children = [
        ui("Icon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(92, 92)), image(TAB_ICON, "Sprites/Menu/Tab" + key)]),
        ui("Label", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(TAB_W - 12, 52)), text(label, 34, TAB_ICON, bold=True)]),
        # The lock cover: the tab's name stays readable on it, and a press on it (the tab itself
        # takes none while locked) shakes the lock (scripts/make_menu_assets.py).
        ui("ImageBlock", [fill(), image(LOCKED, raycast=True),
                          comp("Button", onClick=[on_click(f"{BAR}/Menu{key}/ImageBlock", "SetTrigger", string="locked")]),
                          comp("Animator", controller="Animators/MenuLocked", unscaled=True)], [
            ui("Lock", [rect(pos=(0, 28), size=(76, 76)), image(LOCKED_TEXT, "Sprites/Menu/Lock")]),
            ui("Label", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(TAB_W - 12, 52)),
                         text(label, 34, LOCKED_TEXT, bold=True)])]),
    ]
    if i in BADGED:
        children.append(badge())
    return ui("Menu" + key, [slot(i, TAB_BAR_H - 20), image(TAB_FACE, raycast=True),
                             comp("Button", onClick=[on_click(BAR, "PushMenuButton", int=i)])], children)


def focus(i, key, label):
    # Raised over the bar's top edge; pops in each time the tab opens.
    return ui("Focus" + key, [slot(i, TAB_BAR_H + 6, lift=-4), comp("Animator", controller="Animators/MenuTabFocus")], [
        ui("Look", [fill(), image(FOCUS, raycast=True)], [
            ui("Icon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(104, 104)), image(INK, "Sprites/Menu/Tab" + key)]),
            ui("Label", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(TAB_W - 12, 52)), text(label, 36, INK, bold=True)]),
        ])], active=False)


def menu_bar(scene):
    bar = scene.find(BAR)
    bar["children"] = [ui("Background", [fill(), image(BAR_BG, raycast=True)])]
    bar["children"] += [tab(i, k, label) for i, (k, label) in enumerate(TABS)]
    bar["children"] += [focus(i, k, label) for i, (k, label) in enumerate(TABS)]
    bar["components"].append(comp(
        "MenuBarController",
        menuList=[ref(f"{BAR}/Menu{k}") for k, _ in TABS],
        focusedList=[ref(f"{BAR}/Focus{k}") for k, _ in TABS],
        uiManagers=[None] * len(TABS),
        activeMenu=[i == 2 for i in range(len(TABS))],
        focusedIdx=2))


# START's centre on the canvas (s40_ui.py), as a share of the panel space between the bars of a
# 1920-tall canvas; taller screens move it by a few units only.
START_Y = ((BOARD_TOP + 0.047) * 1920 - TAB_BAR_H) / (1920 - TAB_BAR_H - TOP_BAR_H)
BESIDE_START = (160, 170)  # START is 520 wide in the middle: 280 units free on each side


def item(name, icon, label, color, x):
    # The daily lanes give it its click and its "new" badge; the top-right corner is the badge's.
    return ui(name, [rect((0, START_Y), pos=(x, 0), size=(120, 170)), image(color, raycast=True), comp("Button")], [
        ui("Icon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(92, 92)), image(WHITE, "Sprites/Menu/" + icon)]),
        ui("Label", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(120, 44)), text(label, 28, WHITE, bold=True)]),
    ], active=False)


def gacha_button():
    return ui("ButtonGacha", [rect((1, START_Y), pivot=(1, 0.5), pos=(-16, 0), size=(244, 170)), image("#7E57C2FF", raycast=True),
                              comp("Button", onClick=[on_click(PLAY, "ButtonPushCharacterGacha")])], [
        ui("Label", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(244, 60)), text("HEROES x10", 36, WHITE, bold=True)]),
        ui("Group_Price", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 16), size=(220, 80))], [
            ui("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(6, 0), size=(76, 76)), image("#CFD8DCFF", "Sprites/StageEnd/Key")]),
            ui("Text_Price", [rect((1, 0.5), pivot=(1, 0.5), pos=(-4, 0), size=(136, 80)),
                              text("0/10", 44, WHITE, bold=True, align="MiddleRight")]),
        ]),
        # Dims the button while keys are short.
        ui("ImageBlocker", [fill(), image("#000000A0")]),
    ])


def play_panel(scene):
    scene.add_child("Canvas/Menu/Panels", ui("PlayUI", [fill(), comp(
        "PlayUIManager",
        uiPanel=ref(f"{PLAY}/Panel"),
        menuList=[ref(f"{PLAY}/Panel/ItemDailyQuest"), ref(f"{PLAY}/Panel/ItemDailyReward")],
        gachaBasicUI=ref(f"{PLAY}/Panel/ButtonGacha"))], [
        ui("Panel", [fill()], [
            item("ItemDailyQuest", "Quest", "QUESTS", "#26A69AFF", 16 + 60),
            item("ItemDailyReward", "Gift", "DAILY", "#EF6C00FF", 16 + 60 + 128),
            gacha_button(),
        ], active=False)]))


def build(scene):
    menu_bar(scene)
    play_panel(scene)
