"""The lesson overlay's pages, one per opening stage: what each lesson asks of the player, in a
card above the board. Shared by the battle scene's tutorial section and by the overlay's clip
writer (scripts/make_tutorial_overlay.py), whose clips show one page at a time."""
from .scene import comp, obj

LESSONS = (1, 2, 3, 4, 5)

RED, BLUE, YELLOW = "#FF5A52", "#6E9BFF", "#FFD21F"  # light enough to read on the dark card
DISC = {"Red": "#E53935", "Blue": "#1E63E0", "Yellow": "#F2C400"}

# stage: (title, body, colour of the dots, number of dots)
PAGES = {
    1: ("Link <color=%s>7 or more RED</color> circles" % RED,
        "Hold a red circle, slide over the others, then let go.", "Red", 7),
    2: ("Link <color=%s>7 or more BLUE</color> circles" % BLUE,
        "Start on a plain blue circle. Two-colour circles may join after it.", "Blue", 7),
    3: ("<color=%s>YELLOW</color> hits this enemy twice as hard" % YELLOW,
        "An enemy takes double damage from its own colour. The board opens in a moment.", "Yellow", 3),
    4: ("Link just <color=%s>3 to 5 RED</color> circles" % RED,
        "Numbers add up: a circle showing 3 hits three times.", "Red", 4),
    5: ("Link just <color=%s>3 to 5 BLUE</color> circles" % BLUE,
        "A two-colour circle joins a link of either of its colours.", "Blue", 4),
}

CARD_SIZE = (1000, 390)
DOT = 58


def page_name(stage):
    return "Page%02d" % stage


def rect(position=(0, 0), size=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(position), sizeDelta=list(size))


def ui(name, components, children=(), active=True):
    return obj(name, components, children, layer="UI", active=active)


def text(name, words, position, size, font, color, bold=False):
    return ui(name, [rect(position, size), comp("Text", text=words, fontSize=font, alignment="MiddleCenter",
                                                 bold=bold, wrap=True, richText=True, color=color)])


def dots(colour, count):
    gap = DOT * 1.45
    x0 = -(count - 1) * gap / 2
    return ui("Dots", [rect((0, -118), (count * gap, DOT))],
              [ui("Dot%02d" % (i + 1), [rect((round(x0 + i * gap, 1), 0), (DOT, DOT)),
                                         comp("Image", sprite="Sprites/Board/Disc", color=DISC[colour], raycastTarget=False)])
               for i in range(count)])


def page(stage, card_y):
    """A page stays hidden until the overlay's clip for its stage shows it."""
    title, body, colour, count = PAGES[stage]
    card = ui("Card", [rect((0, card_y), CARD_SIZE), comp("Image", color="#0D1322EE", raycastTarget=False)], [
        text("Title", title, (0, 124), (CARD_SIZE[0] - 60, 80), 54, "#FFFFFF", bold=True),
        text("Body", body, (0, 14), (CARD_SIZE[0] - 80, 110), 38, "#D5DCEA"),
        dots(colour, count),
    ])
    return ui(page_name(stage), [rect()], [card], active=False)


def overlay(card_y):
    """The bottom marker (placed over the board's bottom edge by the director) and, under it,
    the animated overlay with its pages."""
    anim = ui("TutorialOverlay", [rect(), comp("Animator", controller="Animators/TutorialOverlay")],
              [page(s, card_y) for s in LESSONS])
    return ui("TutBotPos", [rect(anchor=(0, 0), pivot=(0.5, 0))], [anim])
