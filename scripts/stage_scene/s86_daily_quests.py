"""The daily quests panel over the whole menu: the day's points on a bar with its five milestone
rewards above it, and the quest lines in a scroll view below ("Prefabs/UI/DailyQuestLine",
built by the panel from the quest table). The flying quest-point icons land on
"Panel/QuestPointTarget", at the star in front of the bar. The play panel's daily quest item
opens it and carries its badge."""
import csv

from asset_paths import source

from .scene import comp, ref
from .widgets import WHITE, button, fill, image, on_click, rect, text, ui

HOLDER = "Canvas/Menu/Overlays/DailyQuestUI"
OPEN_BUTTON = "Canvas/Menu/Panels/PlayUI/Panel/ItemDailyQuest"
POPUP = (980, 1560)
BAR_W, BAR_H = 700, 56
BAR_POS = (10, 540)           # the bar's centre in the popup
STAR_POS = (-400, 540)        # the point star in front of it
MILESTONE_Y = 380
LIST_TOP, LIST_BOTTOM = 250, -750
FACE_SIZE = 150
SPRITES = "Sprites/UI/DailyQuest/"


def milestone_points():
    """The milestones' PointSum in grade order, to stand each button over its place on the bar."""
    path = source("Datas", "QuestRewardData.csv")
    with open(path, encoding="utf-8-sig") as f:
        rows = sorted(csv.DictReader(f), key=lambda r: int(r["Grade"]))
    return [max(int(r["PointSum"]), 0) for r in rows[:5]]


def milestone(i, points):
    x = BAR_POS[0] - BAR_W / 2 + BAR_W * min(points, 100) / 100
    path = HOLDER + "/Panel/PopupWindow/Milestones/QuestReward%02d" % (i + 1)
    return ui("QuestReward%02d" % (i + 1), [rect((0.5, 0.5), pos=(x, MILESTONE_Y), size=(FACE_SIZE, FACE_SIZE)),
                                         image(raycast=True, sprite=SPRITES + "RewardGold"),
                                         comp("Button", targetGraphic=ref(path), disabledColor="#B3B3B3FF")], [
        ui("TextAmount", [rect((0.5, 0), pivot=(0.5, 1), pos=(0, 4), size=(160, 50)), text("0", 40, WHITE, bold=True)]),
        ui("TextPoint", [rect((0.5, 1), pivot=(0.5, 0), pos=(0, 2), size=(160, 40)), text("%d pts" % points, 30, "#B0BEC5FF")]),
        ui("ImageCover", [rect((0.5, 0.5), size=(FACE_SIZE, FACE_SIZE)), image("#101522C8", sprite=SPRITES + "RewardGold")], [
            ui("TextClaimed", [fill(), text("CLAIMED", 28, "#A5D6A7FF", bold=True)]),
        ]),
        ui("ImageBadge", [rect((1, 1), pos=(-18, -18), size=(48, 48)), image(sprite=SPRITES + "Badge")]),
        # A tick on the bar under the milestone's place.
        ui("Tick", [rect((0.5, 0.5), pos=(0, BAR_POS[1] - MILESTONE_Y), size=(6, BAR_H + 16)), image("#FFFFFF80")]),
    ])


def popup(points):
    w, h = POPUP
    return ui("PopupWindow", [rect((0.5, 0.5), size=POPUP), image("#1B2233FF", raycast=True)], [
        ui("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(700, 100)), text("DAILY QUESTS", 70, WHITE, bold=True)]),
        button("ButtonClose", "X", "HideDailyQuest", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(110, 110)),
               "#E53935FF", label_size=60, target=HOLDER, label_color=WHITE),
        ui("Star", [rect((0.5, 0.5), pos=STAR_POS, size=(84, 84)), image(sprite=SPRITES + "Point")]),
        ui("ProgressBack", [rect((0.5, 0.5), pos=BAR_POS, size=(BAR_W + 12, BAR_H + 12)), image("#0A0F1CFF")]),
        ui("ImageProgressBar", [rect((0.5, 0.5), pos=BAR_POS, size=(BAR_W, BAR_H)),
                                image("#FFC107FF", type="Filled", fillMethod="Horizontal", fillAmount=0)], [
            ui("TextProgress", [fill(), text("0/100", 40, WHITE, bold=True), comp("Shadow", effectColor="#000000E6")]),
        ]),
        ui("Milestones", [fill()], [milestone(i, p) for i, p in enumerate(points)]),
        ui("QuestScroll", [rect((0.5, 0.5), pos=(0, (LIST_TOP + LIST_BOTTOM) / 2), size=(w - 40, LIST_TOP - LIST_BOTTOM)),
                           image("#121829FF", raycast=True), comp("Mask"),
                           comp("ScrollView", content=ref(HOLDER + "/Panel/PopupWindow/QuestScroll/Content"))], [
            ui("Content", [rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), size=(w - 40, 0)),
                           comp("VerticalLayout", spacing=14, childAlignment="UpperCenter",
                                padding={"top": 14, "bottom": 14}),
                           comp("SizeFitter", verticalFit="PreferredSize")]),
        ]),
    ])


def build(scene):
    points = milestone_points()
    panel = ui("Panel", [fill(), image("#000000B3", raycast=True)], [
        popup(points),
        ui("QuestPointTarget", [rect((0.5, 0.5), pos=STAR_POS, size=(84, 84))]),
    ], active=False)
    fields = dict(
        dailyQuestList=ref(HOLDER + "/Panel/PopupWindow/QuestScroll/Content"),
        dailyQuestPrefab="Prefabs/UI/DailyQuestLine",
        dailyQuestPanel=ref(HOLDER + "/Panel"),
        dailyQuestScrollRect=ref(HOLDER + "/Panel/PopupWindow/QuestScroll"),
        questRewardButtons=[ref(HOLDER + "/Panel/PopupWindow/Milestones/QuestReward%02d" % (i + 1)) for i in range(len(points))],
        rewardGoldSprite=SPRITES + "RewardGold",
        rewardGemSprite=SPRITES + "RewardGem",
        rewardKey01Sprite=SPRITES + "RewardKey01",
    )
    item = scene.find(OPEN_BUTTON)
    fields["openDailyQuestButton"] = ref(OPEN_BUTTON)
    clicks = next(c for c in item["components"] if c["type"] == "Button").setdefault("fields", {})
    clicks.setdefault("onClick", []).append(on_click(HOLDER, "ShowDailyQuest"))
    item.setdefault("children", []).append(
        ui("ImageBadge", [rect((1, 1), pos=(-8, -8), size=(48, 48)), image(sprite=SPRITES + "Badge")], active=False))
    scene.add_child("Canvas/Menu/Overlays", ui("DailyQuestUI", [fill(), comp("DailyQuestManager", **fields)], [panel]))
