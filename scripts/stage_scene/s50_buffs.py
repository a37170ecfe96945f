"""The buff panels on the battle's canvas: the offer of three cards with the take-all button
over the top of the board (the hero, the enemy and their HP bars stay in sight while it is up;
the board takes no touch over it), the collected buffs in a strip along the top, and the
active-buff popup between the combatants. The buff manager on the stage controller's object
drives them; their animators come from scripts/make_buff_assets.py."""
import sys

from .scene import comp, ref
from . import widgets
from .widgets import image, rect, ui

WHITE = "#FFFFFFFF"
INK = "#1B2233FF"
CARD = "#1B2233FF"
PANEL = "#0D1220FF"
STRIP = "#0D122066"
TAKE_ALL = "#66BB6AFF"
SLOTS = 16
CARD_W, CARD_H = 330, 400
LV_Y = -165  # the level stars' row on a card; the middle star's place is the buff manager's midlePos










def text(value, size, color=WHITE, bold=False, wrap=False):
    return widgets.text(value, size, color, bold, wrap=wrap)


def card(n):
    x = (n - 2) * (CARD_W + 15)
    return ui("ButtonBuff0%d" % n, [
        rect(pos=(x, 75), size=(CARD_W, CARD_H)), image(CARD, raycast=True),
        comp("Button", onClick=[{"target": ref("StageController"), "handler": "SelectBuff", "int": n}],
             targetGraphic=ref("Canvas/BuffSelect/Panel/ButtonBuff0%d" % n), disabledColor=widgets.DISABLED)], [
        ui("ImageBuff", [rect(pos=(0, 110), size=(150, 150)), image()]),
        ui("TextName", [rect(pos=(0, 5), size=(310, 60)), text("", 38, WHITE, bold=True)]),
        ui("TextBuff", [rect(pos=(0, -90), size=(300, 110)), text("", 28, "#CFD8DCFF", wrap=True)]),
        *[ui("LvIcon0%d" % k, [rect(pos=((k - 2) * 60, LV_Y), size=(46, 46)), image(WHITE, "Sprites/Buffs/LvStar")])
          for k in (1, 2, 3)],
    ])


def offer(board_top):
    # Over the board, just under the wave row; the animator folds "Panel" in and out.
    return ui("BuffSelect", [rect((0, 0), (1, 1), size=(0, 0)), comp("Animator", controller="Animators/BuffSelect")], [
        ui("Panel", [rect((0.5, board_top), pivot=(0.5, 1), pos=(0, -24), size=(1060, 580)), image(PANEL, raycast=True)], [
            card(1), card(2), card(3),
            ui("ButtonGetAllBuff", [
                rect(pos=(0, -225), size=(720, 100)), image(TAKE_ALL, raycast=True),
                comp("Button", onClick=[{"target": ref("StageController"), "handler": "RequestGrantAllBuffsViaRewardedAd"}],
                     targetGraphic=ref("Canvas/BuffSelect/Panel/ButtonGetAllBuff"), disabledColor=widgets.DISABLED)], [
                ui("Image", [rect(pos=(-290, 0), size=(84, 84)), image(WHITE, "Sprites/Buffs/AdMark")]),
                ui("Text", [rect(pos=(45, 0), size=(560, 100)), text("TAKE ALL THREE", 52, INK, bold=True)]),
            ]),
        ], scale=[0, 0, 1], active=False),
    ])


def collected():
    # Along the top, beside the pause button; shown with the offer and with the pause screen.
    spacing = 55
    slots = [ui("Imgae_Buff%02d" % (k + 1), [rect(pos=((k - (SLOTS - 1) / 2) * spacing, 0), size=(50, 50)), image()], [
        ui("TextBuffCount", [rect(pos=(14, -18), size=(44, 28)), text("", 22, WHITE, bold=True)])]) for k in range(SLOTS)]
    return ui("CollectedBuffs", [rect((0.5, 1), pivot=(0.5, 1), pos=(-60, -30), size=(900, 76)), image(STRIP)], slots,
              active=False)


def popup(board_top):
    # Over the fight: the big icon when a buff acts, the small one when it pops.
    return ui("BuffIconShow", [rect((0.5, board_top), pos=(0, 330), size=(220, 220)),
                               comp("Animator", controller="Animators/BuffIcon")], [
        ui("ImageIcon", [rect(size=(200, 200)), image()], scale=[0, 0, 1]),
        ui("ImagePopIcon", [rect(pos=(0, 40), size=(130, 130)), image()], scale=[0, 0, 1]),
    ])


def build(scene):
    if not any(o["name"] == "Canvas" for o in scene.tops):
        print("s50_buffs: no battle canvas yet; the buff panels wait for it", file=sys.stderr)
        return
    from .layout import BOARD_TOP

    # The offer stays under the stage panel and the pause screen: the reward screen and the
    # pause cover it. The collected strip shows over the pause screen. The HUD (built next)
    # goes under the offer.
    children = scene.find("Canvas")["children"]
    at = next(i for i, o in enumerate(children) if o["name"] == "StagePanel")
    children.insert(at, offer(BOARD_TOP))
    scene.add_child("Canvas", collected())
    scene.add_child("Canvas", popup(BOARD_TOP))
    buffs = next(c for c in scene.find("StageController")["components"] if c["type"] == "BuffManager")
    buffs.setdefault("fields", {}).update(
        candidateBuffs=[13001, 13014, 13015],
        selectBuffUI=ref("Canvas/BuffSelect/Panel"), selectBuffShow=ref("Canvas/BuffSelect"),
        buttonGetAllBuff=ref("Canvas/BuffSelect/Panel/ButtonGetAllBuff"), collectedBuffUI=ref("Canvas/CollectedBuffs"),
        buffIconShow=ref("Canvas/BuffIconShow"))
