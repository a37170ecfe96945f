"""The stage end on the battle's canvas: the reward screen inside the stage panel (a win's title,
gold and keys with the next-stage and double-reward buttons; a loss's title, gold and retry
button) and the warning banners over everything. The stage panel's animator shows them
(scripts/make_stage_end_assets.py writes its states); it runs in real time, so the screen pops
in while the last blow is still slowed."""
import sys

from .scene import comp, ref
from . import widgets
from .widgets import image, rect, ui
from .widgets import text as plain_text

WHITE = "#FFFFFFFF"
INK = "#1B2233FF"
GOLD = "#FFD54FFF"
KEY = "#CFD8DCFF"
WIN = "#FFB300FF"
LOSS = "#EF5350FF"










def text(value, size, color=WHITE, align="MiddleCenter"):
    return plain_text(value, size, color, bold=True, align=align)


def button(name, label, handler, pos, size, color, active=True, label_size=68):
    return widgets.button(name, label, handler, rect(pos=pos, size=size), color, label_size, active=active)


def reward_screen():
    # Below the stage panel's own place at the top of the battle, over the middle of the screen.
    return [rect(pos=(0, -700), size=(960, 1180))], [
        # A dim over the whole screen behind the card, which also keeps touches off the board.
        ui("Dim", [rect(size=(4000, 6000)), image("#000000CC", raycast=True)], active=False),
        ui("Card", [rect((0, 0), (1, 1), size=(0, 0)), image("#141A28FF")]),
        ui("TitleClear", [rect(pos=(0, 440), size=(920, 180)), text("STAGE CLEAR", 104, WIN)], active=False),
        ui("TitleFail", [rect(pos=(0, 440), size=(920, 180)), text("STAGE FAILED", 104, LOSS)], active=False),
        ui("GoldIcon", [rect(pos=(-130, 230), size=(120, 120)), image(GOLD, "Sprites/StageEnd/Coin")]),
        ui("GoldCnt", [rect(pos=(150, 230), size=(380, 140)), text("0", 104, GOLD, "MiddleLeft")]),
        ui("KeyIcon", [rect(pos=(-130, 70), size=(120, 120)), image(KEY, "Sprites/StageEnd/Key")], active=False),
        ui("KeyCnt", [rect(pos=(150, 70), size=(380, 140)), text("X0", 92, KEY, "MiddleLeft")], active=False),
        button("DoubleReward", "x2  WATCH AD", "OnDoubleRewardButtonPushed", (0, -150), (760, 170), "#66BB6AFF",
               active=False, label_size=60),
        button("NextButton", "NEXT STAGE", "GetToNextStage", (0, -400), (760, 190), WIN, active=False),
        button("RetryButton", "RETRY", "ResetStage", (0, -400), (760, 190), LOSS, active=False),
    ]


WARNINGS = [("NoGem", "Not enough gems"), ("NoGold", "Not enough gold"), ("NoKey01", "Not enough keys"),
            ("FailedPurchase", "Purchase failed")]


def warnings():
    banners = [ui(name, [rect(pos=(0, 0), size=(900, 170)), image("#C62828F0")],
                  [ui("Label", [rect((0, 0), (1, 1), size=(0, 0)), text(label, 66, WHITE)])], active=False)
               for name, label in WARNINGS]
    return ui("Warnings", [rect((0.5, 0.62), size=(900, 170)),
                           comp("Animator", controller="Animators/Warning", unscaled=True)], banners)


def build(scene):
    if not any(o["name"] == "Canvas" for o in scene.tops):
        print("s60_stage_end: no battle canvas yet; the stage end waits for it", file=sys.stderr)
        return
    panel = scene.find("Canvas/StagePanel")
    for c in panel["components"]:
        if c["type"] == "Animator":
            c.setdefault("fields", {}).update(controller="Animators/StageEnd", unscaled=True)
    reward = scene.find("Canvas/StagePanel/Reward")
    reward["components"], reward["children"] = reward_screen()
    reward.setdefault("scale", [0, 0, 1])
    scene.add_child("Canvas", warnings())
    stage = next(c for c in scene.find("StageController")["components"] if c["type"] == "StageController")
    stage.setdefault("fields", {}).update(warningAnim=ref("Canvas/Warnings"),
                                          doubleRewardButton=ref("Canvas/StagePanel/Reward/DoubleReward"))
