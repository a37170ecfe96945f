"""The menu's frame under "Canvas/Menu": the tab panels' space between the resource bar and the
tab bar, and the overlays that cover the whole menu (reveal boards, daily panels, options).
Each screen's section puts its holder object under "Canvas/Menu/Panels" or
"Canvas/Menu/Overlays"; the tab bar sits between the two, so it is drawn over every panel and
under every overlay."""
from .layout import TAB_BAR_H, TOP_BAR_H
from .widgets import fill, rect, ui


def build(scene):
    scene.add_child("Canvas/Menu", ui("Panels", [rect((0, 0), (1, 1), pos=(0, (TAB_BAR_H - TOP_BAR_H) / 2),
                                                      size=(0, -(TAB_BAR_H + TOP_BAR_H)))]))
    scene.add_child("Canvas/Menu", ui("MenuBar", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, TAB_BAR_H))]))
    scene.add_child("Canvas/Menu", ui("Overlays", [fill()]))
