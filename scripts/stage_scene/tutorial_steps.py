"""The step overlay's pages: the steps a new player is led through on the set-up screen of
stages 6, 8 and 11, each a card over a dimmed menu with the one button that completes it.
Shared by the battle scene's section (s90_tutorial_steps.py) and the overlay's clip writer
(scripts/make_tutorial_steps.py), whose clips show one page at a time."""
from .scene import comp
from .widgets import button, fill, image, rect, text, ui

TARGET = "TutorialManager"
GOLD = "#FFD54F"
KEY = "#CFD8DC"

# page: (title, body, button label, button handler, the trigger that shows the page)
PAGES = {
    "StepReward": ("A GIFT TO START",
                   "<color=%s>5 keys</color> and <color=%s>100 gold</color> to begin your collection." % (KEY, GOLD),
                   "CLAIM", "GetTutorialReward", "tutReward"),
    "StepGacha": ("DRAW TEN HEROES",
                  "Spend <color=%s>10 keys</color> on ten hero cards. Cards level your heroes up." % KEY,
                  "DRAW 10", "GachaCharacters10", "gacha"),
    "StepDailyReward": ("DAILY REWARDS",
                        "A new reward waits every day. Claim today's now.",
                        "OPEN", "ShowDailyReward", "dailyReward"),
    "StepShop": ("THE SHOP IS OPEN",
                 "Daily picks, hero draws and gold packs, bought with the gold and gems you win.",
                 "NEXT", "SetUIAnimNext", "shop"),
    # After "next" on the shop page: the card points down at the shop's tab.
    "StepShopTab": ("YOUR SHOP",
                    "Its tab sits at the bottom left. Open it now.",
                    "OPEN SHOP", "ButtonShopPushed", None),
}

CARD_SIZE = (900, 560)


def page(name):
    title, body, label, handler, _ = PAGES[name]
    # The shop tab's page sits low, above the tab it names; the others in the middle.
    card_y = -420 if name == "StepShopTab" else 0
    card = ui("Card", [rect(pos=(0, card_y), size=CARD_SIZE), image("#141A28F5")], [
        ui("Title", [rect(pos=(0, 180), size=(CARD_SIZE[0] - 60, 110)),
                     text(title, 70, "#FFB300FF", bold=True)]),
        ui("Body", [rect(pos=(0, 20), size=(CARD_SIZE[0] - 100, 190)),
                    text(body, 44, "#E3E8F2FF", wrap=True, rich=True)]),
        button("Button", label, handler, rect(pos=(0, -185), size=(560, 150)), "#FFB300FF", 64, target=TARGET),
    ])
    # The dim takes every touch, so only the card's button moves the step on.
    return ui(name, [fill()], [ui("Dim", [fill(), image("#000000B0", raycast=True)]), card], active=False)


def overlay():
    return ui("TutorialSteps", [fill(), comp("Animator", controller="Animators/TutorialSteps")],
              [page(name) for name in PAGES])
