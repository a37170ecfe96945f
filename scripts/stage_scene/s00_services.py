"""The services every scene of the game carries."""
from .scene import comp, obj


def build(scene):
    scene.add(obj("GameController", [comp("GameController")]))
    scene.add(obj("LocalizationManager", [comp("LocalizationManager")]))
    scene.add(obj("NetTimeChecker", [comp("NetTimeChecker", dateOffsetDays=1)]))
