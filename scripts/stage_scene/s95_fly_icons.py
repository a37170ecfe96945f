"""The flying reward icons' panel "Canvas/FlyIcons", over everything: 20 icon images, hidden
until a burst, that never take touches, and the effect that flies them to the resource bar's
counters and to the daily quests panel's point bar. A counter not in the scene leaves its
target unset, and its icons fly to a corner of the canvas."""
from .scene import comp, ref
from .widgets import fill, image, rect, ui

ICONS = 20
SPRITES = ["Sprites/FlyIcons/" + name for name in ("Gold", "Gem", "Key", "QuestPoint")]
TARGETS = {
    "goldTarget": "Canvas/Menu/TopMenu/GoldCounter",
    "gemTarget": "Canvas/Menu/TopMenu/GemCounter",
    "keyTarget": "Canvas/Menu/TopMenu/KeyCounter",
    "questPointTarget": "Canvas/Menu/Overlays/DailyQuestUI/Panel/PointBar",
}


def target(scene, path):
    try:
        scene.find(path)
    except KeyError:
        return None
    return ref(path)


def build(scene):
    icons = [ui("Resources%02d" % i, [rect(size=(96, 96)), image(sprite=SPRITES[0], enabled=False)], active=False)
             for i in range(1, ICONS + 1)]
    effect = comp("ResourceFlyEffect", panel=ref("Canvas/FlyIcons"), resourceSprites=SPRITES,
                  **{field: target(scene, path) for field, path in TARGETS.items()})
    scene.add_child("Canvas", ui("FlyIcons", [fill(), effect], icons))
