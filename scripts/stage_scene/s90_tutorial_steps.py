"""The step overlay of the set-up screen's tutorial (stages 6, 8 and 11), over the whole menu,
and the director's links to the screens its steps use."""
from .tutorial_steps import overlay


def link(path, component):
    return {"ref": path, "component": component}


def has(scene, path, component):
    try:
        return any(c["type"] == component for c in scene.find(path).get("components", []))
    except KeyError:
        return False


def build(scene):
    scene.add_child("Canvas", overlay())
    tutor = next(c for c in scene.find("TutorialManager")["components"] if c["type"] == "TutorialManager")
    tutor["fields"]["tutUIAnim"] = link("Canvas/TutorialSteps", "Animator")
    for field, path, component in (("playUI", "Canvas/Menu/Panels/PlayUI", "PlayUIManager"),
                                   ("gachaUI", "Canvas/Menu/Overlays/GachaCharUI", "GachaCharUIManager"),
                                   ("menuUI", "Canvas/Menu/MenuBar", "MenuBarController"),
                                   ("dailyRewardManager", "Canvas/Menu/Overlays/DailyRewardUI", "DailyRewardManager")):
        if has(scene, path, component):
            tutor["fields"][field] = link(path, component)
