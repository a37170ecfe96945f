"""The battle camera rig: the battle camera goes under a rig object that carries the rig's
animator and its ActionCam, beside a second camera for the effects that keeps the same view.
The rig stands in front of the camera on the combatants' plane with the cameras held back inside
it (layout.py), so the view is the camera's own; the eased zooms move the rig, its animator
shakes and turns the two cameras inside it (scripts/make_skill_assets.py)."""
from .layout import BATTLE_CAMERA_TILT, CAMERA_IN_RIG, CAMERA_RIG_POS
from .scene import comp, obj, ref

RIG = "CameraRig"
MAIN = "BattleCamera"
EFFECTS = "ParticleCamera"


def build(scene):
    main = scene.find(MAIN)
    place = scene.tops.index(main)
    scene.tops.remove(main)
    main["position"] = list(CAMERA_IN_RIG)
    main["rotation"] = [BATTLE_CAMERA_TILT, 0, 0]
    fields = next(c for c in main["components"] if c["type"] == "Camera").get("fields", {})
    # Drawn just after the main camera over the same part of the screen, clearing nothing, and
    # following every field-of-view change with it: it shows the effects' layer alone (the
    # damage numbers, scripts/make_hud_assets.py), so they are drawn over the models.
    effects = obj(EFFECTS, [comp("Camera", fieldOfView=fields.get("fieldOfView", 60),
                                 nearClipPlane=fields.get("nearClipPlane", 0.3),
                                 farClipPlane=fields.get("farClipPlane", 1000),
                                 depth=fields.get("depth", 0) + 0.5, cullingLayers=["Effects"],
                                 backgroundColor="#00000000", rect=fields.get("rect", {}))],
                  position=main["position"], rotation=main["rotation"])
    rig = obj(RIG, [comp("Animator", controller="Animators/CameraRig"),
                    comp("ActionCam", mainCam=ref(RIG + "/" + MAIN), particleCam=ref(RIG + "/" + EFFECTS))],
              children=[main, effects], position=CAMERA_RIG_POS)
    scene.tops.insert(place, rig)
