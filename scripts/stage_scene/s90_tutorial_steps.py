"""The step overlay of the set-up screen's tutorial (stages 6, 8 and 11), over the whole menu,
and the director's links to the screens its steps use."""
from .scene import ref
from .tutorial_steps import overlay


def link(path, component):
    return {"ref": path, "component": component}


def build(scene):
    scene.add_child("Canvas", overlay())
    tutor = next(c for c in scene.find("TutorialManager")["components"] if c["type"] == "TutorialManager")
    tutor["fields"]["tutUIAnim"] = link("Canvas/TutorialSteps", "Animator")
