"""The battle camera rig: the battle camera goes under a rig object that carries the rig's
animator and its ActionCam, beside a second camera for the effects that keeps the same view.
The rig takes the camera's place and tilt; the eased zooms move the rig, its animator shakes and
turns the two cameras inside it."""
from .scene import comp, obj, ref

RIG = "CameraRig"
MAIN = "BattleCamera"
EFFECTS = "ParticleCamera"


def build(scene):
    main = scene.find(MAIN)
    place = scene.tops.index(main)
    scene.tops.remove(main)
    position = main.pop("position", [0, 0, 0])
    rotation = main.pop("rotation", [0, 0, 0])
    fields = next(c for c in main["components"] if c["type"] == "Camera").get("fields", {})
    # Drawn just after the main camera over the same part of the screen, clearing nothing; it
    # shows no layer of its own (the effects are in the main camera's layers), and follows every
    # field-of-view change with it.
    effects = obj(EFFECTS, [comp("Camera", fieldOfView=fields.get("fieldOfView", 60),
                                 nearClipPlane=fields.get("nearClipPlane", 0.3),
                                 farClipPlane=fields.get("farClipPlane", 1000),
                                 depth=fields.get("depth", 0) + 0.5, cullingLayers=[],
                                 backgroundColor="#00000000", rect=fields.get("rect", {}))])
    rig = obj(RIG, [comp("Animator", controller="Animators/CameraRig"),
                    comp("ActionCam", mainCam=ref(RIG + "/" + MAIN), particleCam=ref(RIG + "/" + EFFECTS))],
              children=[main, effects], position=position, rotation=rotation)
    scene.tops.insert(place, rig)
