"""The shop, the panel of tab 0, under "Canvas/Menu/Panels/ShopUI": the daily shop, the key and
gem gacha, the gold and gem packs, and their popups; and the resource bar's three currency
counters in "Canvas/Menu/TopMenu", which the balance labels, the shop's key text and the flying
icons all use. The currency-changed relay and the shop share one channel asset."""
from .scene import comp, obj, ref
from .widgets import WHITE, fill, image, on_click, rect, text, ui

HOLDER = "Canvas/Menu/Panels/ShopUI"
SHOP = "Sprites/UI/Shop/"
CHANNEL = "Channels/CurrencyChanged"

BACKDROP = "#141A2BFF"
FACE = "#26304AFF"
CARD = "#2E3A5CFF"
ACCENT = "#FFB300FF"
MUTED = "#B0BEC5FF"
GOLD_TEXT = "#FFD54FFF"
GEM_TEXT = "#4FC3F7FF"
KEY_TEXT = "#E0E0E0FF"
WINDOW = "#1E2740FF"
DIM = "#000000B3"

# The counters of the resource bar, between x 160 and 900 of the canvas.
COUNTERS = [("GoldCounter", "Gold", GOLD_TEXT), ("GemCounter", "Gem", GEM_TEXT), ("KeyCounter", "Key", KEY_TEXT)]
COUNTER_W, COUNTER_STEP, COUNTER_X = 240, 250, 160


def top(y, size, x=0):
    """A rect hanging from the top centre of its parent, y down from the top."""
    return rect((0.5, 1), pivot=(0.5, 1), pos=(x, -y), size=size)


def counters():
    out = []
    for i, (name, icon, colour) in enumerate(COUNTERS):
        out.append(ui(name, [rect((0, 0.5), pivot=(0, 0.5), pos=(COUNTER_X + i * COUNTER_STEP, -6), size=(COUNTER_W, 90)),
                             image("#00000080")], [
            ui("Icon", [rect((0, 0.5), pos=(48, 0), size=(76, 76)), image(WHITE, SHOP + icon)]),
            ui("Text", [rect((0, 0), (1, 1), pos=(44, 0), size=(-104, 0)), text("0", 50, colour, bold=True, align="MiddleRight")]),
        ]))
    return out


def price_group(icon, label_colour=WHITE, size=(280, 56), y=0):
    children = []
    if icon:
        children.append(ui("Icon", [rect((0, 0.5), pos=(30, 0), size=(48, 48)), image(WHITE, SHOP + icon)]))
    children.append(ui("TextPrice", [rect((0, 0), (1, 1), pos=(26 if icon else 0, 0), size=(-60 if icon else 0, 0)),
                                     text("0", 44, label_colour, bold=True)]))
    return ui("GroupPrice", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, y + 10), size=size), image("#00000066")], children)


def shop_button(name, rt, children, calls=()):
    return ui(name, [rt, image(FACE, raycast=True), comp("Button", onClick=list(calls))], children)


def section_title(label, y):
    return ui("Title", [top(y, (1000, 50)), text(label, 42, ACCENT, bold=True, align="MiddleLeft")])


def daily_section(y):
    buttons = []
    for i, (price_icon, count) in enumerate([("Gem", "X2"), ("Gold", "X2"), ("Gem", "X600")]):
        children = [
            ui("InnerBg", [top(10, (280, 180)), image(CARD)]),
            ui("ItemIcon", [top(22, (156, 156)), image(WHITE)]),
            ui("TextCount", [top(150, (270, 50)), text(count, 40, WHITE, bold=True, align="MiddleRight")]),
            price_group(price_icon),
        ]
        if i == 0:
            children.append(ui("PriceFree", [top(200, (280, 60)), text("FREE", 40, ACCENT, bold=True)], active=False))
        children.append(ui("Claimed", [fill(), image("#000000A6")], [
            ui("Label", [fill(), text("Claimed", 52, ACCENT, bold=True)])], active=False))
        buttons.append(shop_button("ButtonItem%02d" % (i + 1), top(60, (300, 280), x=(i - 1) * 340), children))
    return ui("Daily", [top(y, (1080, 350))], [section_title("DAILY SHOP", 0)] + buttons)


def gacha_section(name, title, icons, price_icon, y):
    buttons = []
    for i, draws in enumerate([10, 100]):
        buttons.append(shop_button("ButtonItem%02d" % (i + 1), top(60, (500, 170), x=(i - 0.5) * 520), [
            ui("ItemIcon", [rect((0, 0.5), pos=(90, 0), size=(140, 140)), image(WHITE, SHOP + icons[i])]),
            ui("Label", [rect((0, 1), pivot=(0, 1), pos=(180, -14), size=(300, 60)),
                         text("%d draws" % draws, 44, WHITE, bold=True, align="MiddleLeft")]),
            ui("GroupPrice", [rect((0, 0), pivot=(0, 0), pos=(180, 16), size=(300, 64)), image("#00000066")], [
                ui("Icon", [rect((0, 0.5), pos=(34, 0), size=(52, 52)), image(WHITE, SHOP + price_icon)]),
                ui("TextPrice", [rect((0, 0), (1, 1), pos=(30, 0), size=(-60, 0)), text("0", 46, WHITE, bold=True)]),
            ]),
        ]))
    return ui(name, [top(y, (1080, 240))], [section_title(title, 0)] + buttons)


def pack_section(name, title, icon_prefix, price_icon, y):
    buttons = []
    for i in range(3):
        buttons.append(shop_button("ButtonItem%02d" % (i + 1), top(60, (300, 210), x=(i - 1) * 340), [
            ui("ItemIcon", [top(6, (96, 96)), image(WHITE, SHOP + icon_prefix + "%02d" % (i + 1))]),
            ui("TextCount", [top(100, (280, 46)), text("0", 40, WHITE, bold=True)]),
            price_group(price_icon, size=(260, 52), y=-2),
        ]))
    return ui(name, [top(y, (1080, 280))], [section_title(title, 0)] + buttons)


def close_button(handler):
    return ui("ButtonClose", [rect((1, 1), pivot=(1, 1), pos=(-16, -16), size=(96, 96)), image("#455A64FF", raycast=True),
                              comp("Button", onClick=[on_click(HOLDER, handler)])],
              [ui("Label", [fill(), text("X", 56, WHITE, bold=True)])])


def confirm_button(y=60):
    return ui("ButtonConfirm", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, y), size=(440, 140)), image(ACCENT, raycast=True),
                                comp("Button")], [
        ui("ImageCost", [rect((0.5, 0.5), pos=(-100, 0), size=(80, 80)), image(WHITE, SHOP + "Gem")]),
        ui("TextCost", [rect((0.5, 0.5), pos=(50, 0), size=(240, 110)), text("0", 64, "#1B2233FF", bold=True)]),
    ])


def card(name, y, size=280, active=True):
    return ui(name, [top(y, (size, size))], [
        ui("BgImage", [fill(), image(CARD)]),
        ui("ItemIcon", [fill((-40, -40)), image(WHITE)]),
    ], active=active)


def popup(name, height, children, handler):
    return ui(name, [fill(), image(DIM, raycast=True)], [
        ui("PopupWindow", [rect((0.5, 0.5), size=(800, height)), image(WINDOW, raycast=True)],
           children + [close_button(handler)]),
    ], active=False)


def daily_popup():
    return popup("CharSkillPopup", 820, [
        ui("Title", [top(40, (600, 70)), text("Today's offer", 56, ACCENT, bold=True)]),
        card("CharCard", 150),
        card("SkillCard", 150, active=False),
        ui("DailyItem03", [top(150, (280, 280)), image(WHITE)], active=False),
        ui("TextCount", [top(450, (600, 80)), text("X2", 64, WHITE, bold=True)]),
        confirm_button(),
    ], "CloseCharSkillPopup")


def gacha_popup():
    rows = []
    for grade in range(1, 6):
        rows.append(ui("ImageCardChance%02d" % grade, [top((grade - 1) * 76, (600, 66)), image(CARD)], [
            ui("Grade", [rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(320, 60)),
                         text("Grade %d" % grade, 40, WHITE, bold=True, align="MiddleLeft")]),
            ui("TextChance", [rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(200, 60)),
                              text("0%", 44, WHITE, bold=True, align="MiddleRight")]),
        ]))
    return popup("GachaPopup", 1060, [
        ui("Title", [top(40, (600, 70)), text("Hero draw", 56, ACCENT, bold=True)]),
        ui("ItemIcon", [top(120, (200, 200)), image(WHITE)]),
        ui("ChanceTitle", [top(330, (600, 50)), text("Chance by grade", 40, MUTED)]),
        ui("GachaChance", [top(390, (600, 380))], rows),
        confirm_button(),
    ], "CloseGachaPopup")


def pack_popup():
    return popup("GoldGemPopup", 760, [
        ui("Title", [top(40, (600, 70)), text("Buy this pack?", 56, ACCENT, bold=True)]),
        ui("ItemIcon", [top(140, (240, 240)), image(WHITE)]),
        ui("TextCount", [top(400, (600, 80)), text("X0", 64, WHITE, bold=True)]),
        confirm_button(),
    ], "CloseGoldGemPopup")


def purchased_display():
    # Hidden by its animator until a daily hero or skill is bought.
    return ui("PurchasedItem", [fill(), comp("Animator", controller="Animators/ShopPurchased")], [
        ui("Dim", [fill(), image(DIM, raycast=True)], active=False),
        ui("Title", [rect((0.5, 0.5), pos=(0, 330), size=(800, 90)), text("New cards!", 72, ACCENT, bold=True)], scale=[0, 0, 1]),
        ui("CharCard", [rect((0.5, 0.5), pos=(0, 40), size=(360, 360))], [
            ui("BgImage", [fill(), image(CARD)]), ui("ItemIcon", [fill((-50, -50)), image(WHITE)])], scale=[0, 0, 1]),
        ui("SkillCard", [rect((0.5, 0.5), pos=(0, 40), size=(360, 360))], [
            ui("BgImage", [fill(), image(CARD)]), ui("ItemIcon", [fill((-50, -50)), image(WHITE)])],
           active=False, scale=[0, 0, 1]),
        ui("TextCount", [rect((0.5, 0.5), pos=(0, -200), size=(600, 90)), text("X2", 72, WHITE, bold=True)], scale=[0, 0, 1]),
    ])


def component(path, type_name):
    return {"ref": path, "component": type_name}


def optional(scene, path, type_name):
    """A reference to a screen another section builds, when that section is in the scene."""
    try:
        scene.find(path)
    except KeyError:
        return None
    return component(path, type_name)


def build(scene):
    top_menu = scene.find("Canvas/Menu/TopMenu")
    top_menu.setdefault("children", []).extend(counters())
    # The stage controller's resource bar animator: the lacking currency's counter flashes with
    # the warning (scripts/make_stage_end_assets.py).
    for c in top_menu["components"]:
        if c["type"] == "Animator":
            c.setdefault("fields", {}).update(controller="Animators/ResourceBar", unscaled=True)

    panel = ui("Panel", [fill(), image(BACKDROP, raycast=True)], [
        daily_section(15),
        gacha_section("GachaKey", "HERO GACHA  -  KEYS", ["GachaKey01", "GachaKey02"], "Key", 380),
        gacha_section("GachaGem", "HERO GACHA  -  GEMS", ["GachaGem01", "GachaGem02"], "Gem", 635),
        pack_section("Golds", "GOLD", "GoldPack", "Gem", 890),
        pack_section("Gems", "GEMS", "GemPack", None, 1185),
    ], active=False)

    fields = dict(
        dailyProductSprites03=[SHOP + "Bundle%02d" % i for i in (1, 2, 3)],
        goldGemKeyIcon=[SHOP + "Gold", SHOP + "Gem", SHOP + "Key"],
        dailyProduct=ref(HOLDER + "/Panel/Daily"),
        gachaContentsKey=ref(HOLDER + "/Panel/GachaKey"),
        gachaContentsGem=ref(HOLDER + "/Panel/GachaGem"),
        gems=ref(HOLDER + "/Panel/Gems"),
        golds=ref(HOLDER + "/Panel/Golds"),
        uiPanel=ref(HOLDER + "/Panel"),
        key01Text=component("Canvas/Menu/TopMenu/KeyCounter/Text", "Text"),
        charSkillPopup=ref(HOLDER + "/CharSkillPopup"),
        goldGemPopup=ref(HOLDER + "/GoldGemPopup"),
        gachaPopup=ref(HOLDER + "/GachaPopup"),
        purchasedItem=component(HOLDER + "/PurchasedItem", "Animator"),
        purchasedCharCard=ref(HOLDER + "/PurchasedItem/CharCard"),
        purchasedSkillCard=ref(HOLDER + "/PurchasedItem/SkillCard"),
        currencyChangedChannel=CHANNEL,
    )
    for field, path, type_name in [("charUIManager", "Canvas/Menu/Panels/CharUI", "CharUIManager"),
                                   ("skillUIManager", "Canvas/Menu/Panels/SkillUI", "SkillUIManager"),
                                   ("gachaCharUI", "Canvas/Menu/Overlays/GachaCharUI", "GachaCharUIManager")]:
        found = optional(scene, path, type_name)
        if found:
            fields[field] = found

    scene.add_child("Canvas/Menu/Panels", ui("ShopUI", [fill(), comp("ShopUIManager", **fields)], [
        panel, daily_popup(), gacha_popup(), pack_popup(), purchased_display()]))

    scene.add(obj("CurrencyChangedEventRelay", [comp("CurrencyChangedEventRelay", currencyChangedChannel=CHANNEL)]))

    # The balance labels of the start-up controller are the counters' texts.
    game = next(c for c in scene.find("GameController")["components"] if c["type"] == "GameController")
    game.setdefault("fields", {}).update({
        "goldText": component("Canvas/Menu/TopMenu/GoldCounter/Text", "Text"),
        "gemText": component("Canvas/Menu/TopMenu/GemCounter/Text", "Text"),
        "key01Text": component("Canvas/Menu/TopMenu/KeyCounter/Text", "Text"),
    })
