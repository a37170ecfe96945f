"""Builders for the canvas's objects, shared by the sections that lay out screens."""
from .scene import comp, obj, ref

WHITE = "#FFFFFFFF"
INK = "#1B2233FF"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max or anchor_min),
                pivot=list(pivot), anchoredPosition=list(pos), sizeDelta=list(size))


def fill(size=(0, 0)):
    """A rect stretched over its parent, inset by size."""
    return rect((0, 0), (1, 1), size=size)


def ui(name, components=(), children=(), active=True, **kw):
    return obj(name, list(components), list(children), active=active, layer="UI", **kw)


def image(color=WHITE, sprite=None, raycast=False, **fields):
    """An image; only one that raycasts takes touches (a button's face, a blocking backdrop)."""
    fields = {"color": color, "raycastTarget": raycast, **fields}
    if sprite:
        fields["sprite"] = sprite
    return comp("Image", **fields)


def text(value, size, color=WHITE, bold=False, align="MiddleCenter", wrap=None, rich=False):
    """rich: the value may colour its words with <color=#RRGGBB>...</color>."""
    fields = {"text": value, "fontSize": size, "alignment": align, "bold": bold}
    if wrap is not None:
        fields["wrap"] = wrap
    if rich:
        fields["richText"] = True
    return comp("Text", **fields, color=color, raycastTarget=False)


def on_click(target, handler, **arg):
    """One entry of a button's click list; arg is the handler's one argument (int=2, string="...", float=0.5)."""
    return {"target": ref(target), "handler": handler, **arg}


def button(name, label, handler, rt, color, label_size=64, target="StageController", active=True, label_color=INK):
    return ui(name, [rt, image(color, raycast=True), comp("Button", onClick=[on_click(target, handler)])],
              [ui("Label", [fill(), text(label, label_size, label_color, bold=True)])], active=active)
