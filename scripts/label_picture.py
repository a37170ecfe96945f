"""Draws a short label into a picture the way the game's painter draws a text: the same font
(Debian's Noto Sans CJK, fonts-noto-cjk), its size in whole pixels, each glyph's advance rounded
to a whole pixel, centred on the line's full height. Needs the imaging library (python3-pil)."""
from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def label_alpha(text, width, height, font_pixels):
    """The label's coverage, centred in a width x height box: rows from the top of 0..255."""
    font = ImageFont.truetype(FONT, int(round(font_pixels)), index=0)
    ascent, descent = font.getmetrics()
    advances = [int(round(font.getlength(ch))) for ch in text]
    line_height = ascent + descent
    # The painter places the line's box at whole pixels, from its top-left corner.
    x = int((width - sum(advances)) / 2)
    top = (height - line_height) // 2
    picture = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(picture)
    for ch, advance in zip(text, advances):
        draw.text((x, top + ascent), ch, fill=255, font=font, anchor="ls")
        x += advance
    data = list(picture.getdata())
    return [data[y * width:(y + 1) * width] for y in range(height)]
