"""The daily rewards panel under "Canvas/Menu/Overlays/DailyRewardUI": five steps a day, one row
each (the reward, its amount and a claim button, the second and fourth marked for an ad), a
progress bar with a point per step above them, and a close button. The play panel's item
"ItemDailyReward" opens it and carries its badge."""
from .scene import comp, ref
from .widgets import fill, image, on_click, rect, text, ui

HOLDER = "Canvas/Menu/Overlays/DailyRewardUI"
OPEN_BUTTON = "Canvas/Menu/Panels/PlayUI/Panel/ItemDailyReward"
WHITE = "#FFFFFFFF"
INK = "#1B2233FF"
CARD = "#1B2233F7"
ROW = "#2B3550FF"
CLAIM = "#FFB300FF"
BADGE = "#F4433CFF"
TRACK = "#0D1220FF"
FILL = "#FFD54FFF"
# (reward icon, amount) per step; the save grants them, these only show them.
STEPS = [("Gold", "70"), ("Gold", "150"), ("Gem", "30"), ("Gem", "60"), ("Key", "3")]
ROW_H, ROW_GAP = 170, 22
BAR_W = 760


def badge(pos):
    return ui("ImageBadge", [rect(pos=pos, size=(44, 44)), image(BADGE, "Sprites/Board/Disc")], active=False)


def slot(i, icon, amount):
    y = 250 - i * (ROW_H + ROW_GAP)
    claim = [ui("TextClaim", [rect(pos=(30 if i % 2 else 0, 0), size=(220, 100)), text("CLAIM", 46, INK, bold=True)])]
    if i % 2:
        claim.append(ui("ImageAds", [rect(pos=(-95, 0), size=(70, 70)), image(WHITE, "Sprites/Buffs/AdMark")]))
    return ui("Slot%02d" % (i + 1), [rect(pos=(0, y), size=(900, ROW_H)), image(ROW), comp("DailyRewardSlotView")], [
        ui("TextDay", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(150, 100)), text("%d" % (i + 1), 64, "#90A4AEFF", bold=True)]),
        ui("ImageReward", [rect((0, 0.5), pos=(230, 0), size=(120, 120)), image(WHITE, "Sprites/FlyIcons/" + icon)]),
        ui("TextAmount", [rect((0, 0.5), pivot=(0, 0.5), pos=(310, 0), size=(260, 100)),
                          text("x" + amount, 60, WHITE, bold=True, align="MiddleLeft")]),
        ui("ButtonClaim", [rect((1, 0.5), pivot=(1, 0.5), pos=(-30, 0), size=(300, 120)), image(CLAIM, raycast=True),
                           comp("Button")], claim),
        ui("ImageCover", [fill(), image("#0D1220B3")], [
            ui("ImageCheck", [rect((1, 0.5), pivot=(1, 0.5), pos=(-110, 0), size=(130, 130)),
                              image(WHITE, "Sprites/DailyReward/Check")]),
        ], active=False),
        badge((440, 75)),
    ])


def progress():
    points = []
    for j in range(5):
        x = -BAR_W / 2 + j * BAR_W / 4
        points.append(ui("PointBg%02d" % (j + 1), [rect(pos=(x, 0), size=(64, 64)), image(TRACK, "Sprites/Board/Disc")]))
        points.append(ui("Point%02d" % (j + 1), [rect(pos=(x, 0), size=(48, 48)), image(FILL, "Sprites/Board/Disc")]))
    return ui("Progress", [rect(pos=(0, 505), size=(BAR_W, 24))], [
        ui("Track", [fill(), image(TRACK)]),
        ui("Fill", [fill(), image(FILL, type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        *points,
    ])


def panel():
    slots = [slot(i, icon, amount) for i, (icon, amount) in enumerate(STEPS)]
    return ui("Panel", [fill(), image("#000000B3", raycast=True)], [
        ui("Card", [rect(size=(980, 1420)), image(CARD, raycast=True)], [
            ui("Title", [rect(pos=(0, 625), size=(800, 110)), text("DAILY REWARDS", 76, WHITE, bold=True)]),
            progress(),
            ui("Slots", [rect(size=(900, 1000), pos=(0, -60))], slots),
            ui("ButtonClose", [rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(110, 110)), image("#B0BEC5FF", raycast=True),
                               comp("Button", onClick=[on_click(HOLDER, "HideDailyReward")])], [
                ui("Label", [fill(), text("X", 64, INK, bold=True)])]),
        ]),
    ], active=False)


def open_button(scene):
    """The play panel's item, when the menu has built it: its click opens the panel, its badge
    shows while a step is left today."""
    try:
        item = scene.find(OPEN_BUTTON)
    except KeyError:
        return None
    comps = item.setdefault("components", [])
    button = next((c for c in comps if c["type"] == "Button"), None)
    if button is None:
        button = {"type": "Button", "fields": {}}
        comps.append(button)
    button.setdefault("fields", {}).setdefault("onClick", []).append(on_click(HOLDER, "ShowDailyReward"))
    item.setdefault("children", []).append(badge((48, 70)))
    return ref(OPEN_BUTTON)


def build(scene):
    p = HOLDER + "/Panel/Card"
    manager = comp("DailyRewardManager", dailyRewardPanel=ref(HOLDER + "/Panel"),
                   dailyRewardGroup=[ref(p + "/Slots/Slot%02d" % (i + 1)) for i in range(5)],
                   progressBar=ref(p + "/Progress/Fill"),
                   progressPoints=[ref(p + "/Progress/Point%02d" % (j + 1)) for j in range(5)],
                   openDailyRewardButton=open_button(scene))
    scene.add_child("Canvas/Menu/Overlays", ui("DailyRewardUI", [fill(), manager], [panel()]))
