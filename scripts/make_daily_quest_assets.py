#!/usr/bin/env python3
"""Writes the daily quests panel's designer data: the milestone faces "Sprites/UI/DailyQuest/
RewardGold", "RewardGem" and "RewardKey01" (a gold coin, a gem and a key on a round plate), the
quest point star, the check mark of a claimed line, the badge dot, and the quest line template
"Prefabs/UI/DailyQuestLine". It writes into assets/, or the folder given as --out; what it writes is
committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args  # noqa: E402
from json_file import dump  # noqa: E402
from make_buff_assets import disc, line, poly, rect, render, ring, star, union  # noqa: E402
from png_file import write_rgba  # noqa: E402
from stage_scene.widgets import image, rect as ui_rect, text, ui  # noqa: E402
from stage_scene.scene import comp, ref  # noqa: E402

FACE = 150  # a milestone face's pixels, which are also its size on the canvas

GOLD, GOLD_DARK = (255, 202, 40), (191, 144, 0)
GEM, GEM_LIGHT = (38, 166, 154), (128, 222, 234)
KEY, KEY_DARK = (255, 167, 38), (176, 96, 0)
PLATE, PLATE_RIM = (55, 71, 110), (120, 144, 196)
WHITE, GREEN, RED = (255, 255, 255), (67, 160, 71), (229, 57, 53)

# The plate every milestone face stands on.
PLATE_LAYERS = [(disc(0.5, 0.5, 0.48), PLATE_RIM), (disc(0.5, 0.5, 0.43), PLATE)]

FACES = {
    "RewardGold": PLATE_LAYERS + [(disc(0.5, 0.5, 0.3), GOLD_DARK), (disc(0.5, 0.5, 0.25), GOLD),
                                  (ring(0.5, 0.5, 0.18, 0.03), GOLD_DARK), (rect(0.47, 0.38, 0.53, 0.62), GOLD_DARK)],
    "RewardGem": PLATE_LAYERS + [(poly((0.28, 0.42), (0.38, 0.28), (0.62, 0.28), (0.72, 0.42), (0.5, 0.76)), GEM),
                                 (poly((0.38, 0.42), (0.44, 0.3), (0.56, 0.3), (0.62, 0.42), (0.5, 0.66)), GEM_LIGHT)],
    "RewardKey01": PLATE_LAYERS + [(ring(0.38, 0.4, 0.14, 0.06), KEY), (line(0.47, 0.5, 0.72, 0.74, 0.08), KEY),
                                   (line(0.62, 0.64, 0.7, 0.56, 0.06), KEY_DARK),
                                   (line(0.69, 0.71, 0.76, 0.64, 0.06), KEY_DARK)],
}
POINT = [(star(0.5, 0.53, 0.48, 0.22), (255, 213, 79)), (star(0.5, 0.53, 0.3, 0.14), (255, 241, 118))]
CHECK = [(disc(0.5, 0.5, 0.47), GREEN), (union(line(0.26, 0.52, 0.43, 0.68, 0.1), line(0.43, 0.68, 0.76, 0.33, 0.1)), WHITE)]
BADGE = [(disc(0.5, 0.5, 0.48), WHITE), (disc(0.5, 0.5, 0.4), RED), (rect(0.45, 0.22, 0.55, 0.58), WHITE),
         (disc(0.5, 0.72, 0.06), WHITE)]

LINE_W, LINE_H = 920, 170
ROW, CLAIM = "#2B3550FF", "#43A047FF"
INK, GOLD_TEXT = "#FFFFFFFF", "#FFD54FFF"


def sprite(name):
    return "Sprites/UI/DailyQuest/" + name


def quest_line():
    """One quest: its text and progress on the left, the claim button with its points on the
    right, the badge on the button's corner, and the cover with its check over the whole line."""
    claim = ui("ButtonClaim", [ui_rect((1, 0.5), pivot=(1, 0.5), pos=(-28, 0), size=(230, 112)),
                               image(CLAIM, raycast=True),
                               comp("Button", targetGraphic=ref("ButtonClaim"), disabledColor="#8C8C8CB3")], [
        ui("Icon", [ui_rect((0, 0.5), pivot=(0, 0.5), pos=(28, 0), size=(62, 62)), image(sprite="Sprites/UI/DailyQuest/Point")]),
        ui("TextAmount", [ui_rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(120, 90)),
                          text("0", 56, INK, bold=True, align="MiddleRight")]),
    ])
    return ui("DailyQuestLine", [ui_rect((0.5, 1), pivot=(0.5, 1), size=(LINE_W, LINE_H)), image(ROW),
                                 comp("DailyQuestLineView")], [
        ui("TextCondition", [ui_rect((0, 0.5), pivot=(0, 0.5), pos=(36, 26), size=(580, 96)),
                             text("", 40, INK, bold=True, align="MiddleLeft", wrap=True)]),
        ui("TextProgress", [ui_rect((0, 0.5), pivot=(0, 0.5), pos=(36, -56), size=(580, 50)),
                            text("0/0", 40, GOLD_TEXT, align="MiddleLeft", wrap=False)]),
        claim,
        ui("ImageBadge", [ui_rect((1, 0.5), pos=(-36, 50), size=(56, 56)), image(sprite=sprite("Badge"))]),
        ui("ImageCover", [ui_rect((0, 0), (1, 1), size=(0, 0)), image("#0A0F1CB8")], [
            ui("ImageCheck", [ui_rect((1, 0.5), pos=(-143, 0), size=(110, 110)), image(sprite=sprite("Check"))]),
        ]),
    ])


def main():
    folder = out("Sprites", "UI", "DailyQuest")
    for name, layers in FACES.items():
        write_rgba(os.path.join(folder, name + ".png"), FACE, FACE, render(layers, FACE))
    write_rgba(os.path.join(folder, "Point.png"), 96, 96, render(POINT, 96))
    write_rgba(os.path.join(folder, "Check.png"), 128, 128, render(CHECK, 128))
    write_rgba(os.path.join(folder, "Badge.png"), 64, 64, render(BADGE, 64))
    dump(out("Prefabs", "UI", "DailyQuestLine.json"), {"kind": "template", "root": quest_line()})


if __name__ == "__main__":
    parse_args(__doc__)
    main()
