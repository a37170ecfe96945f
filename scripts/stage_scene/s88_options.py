"""The options panel over the whole menu and its gear at the left of the resource bar. The panel
is a card with the language dropdown on a dimmed background; a press on the background (or the
card's close button) hides it. The dropdown's list of ten languages opens below it, so the card
sits high on the screen."""
from .scene import comp, ref
from .widgets import INK, WHITE, button, fill, image, rect, text, ui

PANEL = "Canvas/Menu/Overlays/OptionsPanel"
CARD = PANEL + "/Card"
DROPDOWN = CARD + "/Language/Dropdown"


def gear():
    # x 20 to 130 of the bar, left of the counters.
    return ui("ButtonOptions", [rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(110, 110)), image("#2A3550FF", raycast=True),
                                comp("Button", onClick=[{"target": ref(PANEL), "handler": "Show"}])], [
        ui("Icon", [rect(size=(84, 84)), image("#E0E6F5FF", "Sprites/Menu/Gear")])])


def language():
    return ui("Language", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(760, 240)), comp("LanguageSettingsUI",
                                                                                              languageDropdown=ref(DROPDOWN))], [
        ui("Label", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(760, 70)), text("Language", 50, "#B8C2E0FF", bold=True,
                                                                                    align="MiddleLeft")]),
        ui("Dropdown", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -90), size=(760, 120)), image(WHITE, raycast=True),
                        comp("Dropdown", captionText=ref(DROPDOWN + "/Caption"), rowHeight=96, listFontSize=48)], [
            ui("Caption", [rect((0, 0), (1, 1), size=(-140, 0), pos=(-50, 0)), text("", 54, INK, bold=True, align="MiddleLeft")]),
            ui("Arrow", [rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(64, 64)), image(INK, "Sprites/Menu/DropArrow")]),
        ]),
    ])


def panel():
    return ui("OptionsPanel", [fill(), comp("OptionsPanelController", closeBackgroundButton=ref(PANEL + "/Background"))], [
        ui("Background", [fill(), image("#000000B3", raycast=True), comp("Button")]),
        # High on the screen, so the list of ten rows below the dropdown stays in sight, and clear of
        # the middle of the screen, where a press on the background closes the panel.
        ui("Card", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(860, 660)), image("#1B2233FF", raycast=True)], [
            ui("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(760, 120)), text("OPTIONS", 80, WHITE, bold=True)]),
            language(),
            button("CloseButton", "CLOSE", "Hide", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(420, 140)), "#B0BEC5FF",
                   label_size=60, target=PANEL),
        ]),
    ], active=False)


def build(scene):
    scene.add_child("Canvas/Menu/TopMenu", gear())
    scene.add_child("Canvas/Menu/Overlays", panel())
