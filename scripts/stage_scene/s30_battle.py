"""The battle's objects: the object pool, the hit effects and sounds, the stage controller with
the buff manager and the popups, and the two combatants. Each combatant carries its battle
character, its side's controller and its position animator; its model goes under "PosAnim".
The stage controller's references to the canvas are set by the canvas section."""
from .layout import ENEMY_POS, HERO_POS
from .scene import comp, obj, ref


def combatant(name, side, position, rotation=None, layer=None):
    return obj(name, [comp("CharController", enemy=ref("Enemy" if name == "Hero" else "Hero"), moveSpeed=10,
                           turnArrow="Prefabs/Battle/TurnArrow"),
                      side,
                      comp("CharPosAnimEvent"),
                      comp("Animator", controller="Animators/CharPos")],
               children=[obj("PosAnim", layer=layer)],
               position=position, rotation=rotation, layer=layer)


def build(scene):
    scene.add(obj("ObjectPool", [comp("ObjectPoolController")]))
    scene.add(obj("Effects", [
        comp("ParticlePlayer", basicHitParticle="Prefabs/Particles/Hit/Hit00"),
        comp("ParticlePoolEffectWarmup"),
        comp("HitSfxPlayer", config="Configs/HitSfxConfig")]))
    scene.add(obj("StageController", [
        comp("StageController", circleManager=ref("CircleManager"), player=ref("Hero"), enemy=ref("Enemy")),
        comp("BuffManager"),
        comp("UIAnimController")]))
    scene.add(combatant("Hero", comp("PlayerController", myChar=ref("Hero")), HERO_POS, layer="Player"))
    scene.add(combatant("Enemy", comp("EnemyController"), ENEMY_POS, rotation=[0, 180, 0], layer="Enemy"))
