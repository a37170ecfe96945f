"""Wires the tab bar and the play panel to what the sections before this one built: each tab's
panel holder under "Canvas/Menu/Panels" (shop, heroes, play, skills; the fifth tab has none) and
the hero reveal board that the play panel's 10-key draw opens. A holder not built yet stays
empty, so its tab shows its lock cover."""
from .scene import ref

PANELS = ["ShopUI", "CharUI", "PlayUI", "SkillUI", None]
HERO_BOARD = "Canvas/Menu/Overlays/GachaCharUI"


def built(scene, path):
    level = scene.tops
    for part in path.split("/"):
        found = next((o for o in level if o["name"] == part), None)
        if found is None:
            return False
        level = found.get("children", [])
    return True


def component(scene, path, type_name):
    return next(c for c in scene.find(path)["components"] if c["type"] == type_name)


def build(scene):
    bar = component(scene, "Canvas/Menu/MenuBar", "MenuBarController")
    paths = ["Canvas/Menu/Panels/" + p if p else None for p in PANELS]
    bar["fields"]["uiManagers"] = [ref(p) if p and built(scene, p) else None for p in paths]
    if built(scene, HERO_BOARD):
        component(scene, "Canvas/Menu/Panels/PlayUI", "PlayUIManager")["fields"]["gachaUI"] = ref(HERO_BOARD)
