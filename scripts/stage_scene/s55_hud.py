"""The battle HUD: the two combatants' HP bars under the canvas's "HealthBars", the combo
popup, the damage-number template on both combatants, and the fitting of the cameras and
panels to the screen's shape and safe area. Canvas units: 1080 wide."""
from .scene import comp, obj, ref
from . import widgets
from .widgets import rect, ui

# Along the top of the battle, over the combatants' heads: the bars at both sides below the
# pause button's height, the combo count between them.
BAR_SIZE = (360, 46)
BAR_TOP = -190
COMBO_TOP = -105
HERO_COLORS = ["#4CD964", "#2EB6E8", "#B26DF2", "#F2A93B", "#F25C78"]
ENEMY_COLORS = ["#E84545", "#F28C28", "#E8C547", "#9B59D0", "#3FA7D6"]
# The battle's two cameras under their rig keep one view; the board's follows the screen too.
CAMERAS = ["CameraRig/BattleCamera", "CameraRig/ParticleCamera", "BoardCamera2D"]
# The panels anchored at one point, scaled about it on screens wider than 9:16.
FITTED_PANELS = ["Canvas/HealthBars/HeroHpBar", "Canvas/HealthBars/EnemyHpBar", "Canvas/HudSafe/Combo",
                 "Canvas/EstScore", "Canvas/WaveRow", "Canvas/StagePanel"]


def text(value, size, color="#FFFFFFFF", bold=True, align="MiddleCenter"):
    return widgets.text(value, size, color, bold, align)


def hp_bar(name, right, colors):
    """A frame with three stacked filled lines, the line counter over its inner end."""
    side = 1 if right else 0
    x = -40 if right else 40
    path = "Canvas/HealthBars/" + name
    lines = [ui("Line%d" % i, [rect((0, 0), (1, 1), size=(0, 0)),
                               comp("Image", sprite="Sprites/Board/Square", color=colors[i] + "FF", raycastTarget=False,
                                    type="Filled", fillMethod="Horizontal", fillOrigin=side)])
             for i in range(3)]
    return ui(name, [
        rect((side, 1), pivot=(side, 1), pos=(x, BAR_TOP), size=BAR_SIZE),
        comp("HealthBarController", lineNumText=ref(path + "/LineNum"), hpColor=colors,
             hpBars=[ref(path + "/Frame/Lines/Line%d" % i) for i in range(3)])], [
        ui("Frame", [rect((0, 0), (1, 1), size=(0, 0)),
                     comp("Image", color="#10141FE6", raycastTarget=False)], [
            ui("Lines", [rect((0, 0), (1, 1), size=(-10, -10))], lines)]),
        ui("LineNum", [rect((1 - side, 0.5), pivot=(1 - side, 0.5), pos=(16 if right else -16, 0), size=(140, 50)),
                       text("", 34, "#FFFFFFFF", align="MiddleLeft" if right else "MiddleRight"),
                       comp("Shadow", effectColor="#000000CC", effectDistance=[2, -2])]),
    ])


def combo():
    """The combo count between the bars; it pops on every landed hit."""
    return ui("Combo", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, COMBO_TOP), size=(300, 210)),
                        comp("Animator", controller="Animators/Combo", unscaled=True)], [
        ui("TextCnt", [rect((0, 0.36), (1, 1), size=(0, 0)), text("", 120, "#FFD54FFF"),
                       comp("Shadow", effectColor="#000000B3", effectDistance=[4, -4])], scale=[0, 0, 1]),
        ui("Title", [rect((0, 0), (1, 0.38), size=(0, 0)), text("COMBO", 50, "#FFFFFFFF"),
                     comp("Shadow", effectColor="#000000B3", effectDistance=[3, -3])], scale=[0, 0, 1]),
    ])


def component(scene, path, type_name):
    return next(c for c in scene.find(path)["components"] if c["type"] == type_name)


def build(scene):
    bars = scene.find("Canvas/HealthBars")
    bars.setdefault("components", []).append(comp("SafeArea"))
    bars.setdefault("children", []).extend([hp_bar("HeroHpBar", False, HERO_COLORS),
                                            hp_bar("EnemyHpBar", True, ENEMY_COLORS)])
    scene.add_child("Canvas", ui("HudSafe", [rect((0, 0), (1, 1), size=(0, 0)), comp("SafeArea")], [combo()]))

    for name, bar in (("Hero", "HeroHpBar"), ("Enemy", "EnemyHpBar")):
        fields = component(scene, name, "CharController").setdefault("fields", {})
        fields.update(hpBar=ref("Canvas/HealthBars/" + bar), dmgText="Prefabs/Battle/DmgText")
    component(scene, "StageController", "UIAnimController").setdefault("fields", {})["comboAnim"] = ref("Canvas/HudSafe/Combo")

    scene.add(obj("ScreenFit", [comp("AspectSetter", cams=[ref(p) for p in CAMERAS],
                                     uiObjects=[ref(p) for p in FITTED_PANELS], gameContents=[])]))
