#!/usr/bin/env python3
"""Writes the skill screen's preview clips "Video/Skill01" ... (assets/Video/SkillNN.ogv), one per
skill of the skill table: a short seamless loop of the skill's effect (the look its battle object
has, see make_skill_assets.py) cast by a small hero at the left on an enemy at the right. Also
writes the scene "VideoCheck", which plays every clip at once (`linkbattle --scene VideoCheck`).

Frames are drawn here and encoded to Ogg Theora by theora_encoder_example (Debian's libtheora-bin).
The encoder numbers its stream at random; the stream is renumbered afterwards so that the same
drawing always gives the same file. It writes into assets/, or the folder given as --out; what it
writes is committed."""
import csv
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_paths import out, parse_args, source  # noqa: E402
from json_file import dump  # noqa: E402
from make_skill_assets import SKILL_LOOKS  # noqa: E402
from stage_scene.scene import comp, ref  # noqa: E402
from stage_scene.widgets import fill, image, rect, text, ui  # noqa: E402

W, H = 192, 128      # picture size in pixels
FPS = 15
SECONDS = 2.0        # one loop
FRAMES = int(FPS * SECONDS)
QUALITY = "5"        # Theora's 0..10
SERIAL = 0x5C1D      # the renumbered stream

# The stage every clip shares: a dark floor, the hero at the left, the enemy at the right.
BACKDROP = (24, 26, 40)
FLOOR = (44, 46, 66)
FLOOR_Y = 100
HERO_X, HERO_HAND = 34, (46, 72)
ENEMY_BOX = (146, 54, 176, 100)  # x0, y0, x1, y1
ENEMY = (120, 124, 140)
TINT = {"R": (70, 20, 24), "B": (18, 30, 74), "Y": (66, 56, 14)}  # the backdrop's glow per colour


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def wave(t, cycles):
    """A sine that runs whole cycles within the loop, so the last frame leads into the first."""
    return math.sin(2 * math.pi * cycles * t / SECONDS)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


class Frame:
    def __init__(self):
        self.px = bytearray(W * H * 3)

    def fill_rect(self, x0, y0, x1, y1, c, alpha=1.0):
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(W, int(math.ceil(x1))), min(H, int(math.ceil(y1)))
        if x0 >= x1 or y0 >= y1:
            return
        if alpha >= 1.0:
            row = bytes(c) * (x1 - x0)
            for y in range(y0, y1):
                i = (y * W + x0) * 3
                self.px[i:i + len(row)] = row
            return
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.blend(x, y, c, alpha)

    def blend(self, x, y, c, alpha):
        i = (y * W + x) * 3
        for k in range(3):
            self.px[i + k] = int(self.px[i + k] + (c[k] - self.px[i + k]) * alpha + 0.5)

    def disc(self, cx, cy, r, c, alpha=1.0, soft=1.0):
        if r <= 0:
            return
        for y in range(max(0, int(cy - r - 1)), min(H, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(W, int(cx + r + 2))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                a = max(0.0, min(1.0, (r - d) / soft + 0.5)) * alpha
                if a > 0:
                    self.blend(x, y, c, a)

    def ring(self, cx, cy, r, width, c, alpha=1.0):
        if r <= 0:
            return
        for y in range(max(0, int(cy - r - width)), min(H, int(cy + r + width + 1))):
            for x in range(max(0, int(cx - r - width)), min(W, int(cx + r + width + 1))):
                d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
                a = max(0.0, min(1.0, width / 2 - d + 0.5)) * alpha
                if a > 0:
                    self.blend(x, y, c, a)

    def beam(self, x0, y, x1, width, c, alpha=1.0):
        """A horizontal bar with soft edges from x0 to x1."""
        if x1 <= x0 or width <= 0:
            return
        for yy in range(max(0, int(y - width)), min(H, int(y + width + 1))):
            a = max(0.0, min(1.0, width / 2 - abs(yy + 0.5 - y) + 0.5)) * alpha
            if a <= 0:
                continue
            for x in range(max(0, int(x0)), min(W, int(x1))):
                self.blend(x, yy, c, a)


def stage(f, tint, t):
    """The backdrop, the floor, the hero and the enemy; the enemy shakes a little when hit."""
    glow = 0.5 + 0.5 * wave(t, 1)
    f.fill_rect(0, 0, W, H, BACKDROP)
    f.fill_rect(0, 30, W, FLOOR_Y, mix(BACKDROP, tint, 0.35 + 0.15 * glow))
    f.fill_rect(0, FLOOR_Y, W, H, FLOOR)
    # hero: body, head, arm toward the enemy
    f.fill_rect(HERO_X - 7, 66, HERO_X + 7, FLOOR_Y, (220, 220, 232))
    f.disc(HERO_X, 58, 8, (245, 214, 180))
    f.fill_rect(HERO_X + 6, 70, HERO_HAND[0], 75, (220, 220, 232))


def enemy(f, shake):
    x0, y0, x1, y1 = ENEMY_BOX
    dx = 2 * math.sin(shake * 40) if shake > 0 else 0
    f.fill_rect(x0 + dx, y0, x1 + dx, y1, mix(ENEMY, (255, 255, 255), shake))
    f.fill_rect(x0 + 6 + dx, y0 + 10, x0 + 11 + dx, y0 + 16, (30, 30, 40))
    f.fill_rect(x1 - 11 + dx, y0 + 10, x1 - 6 + dx, y0 + 16, (30, 30, 40))


def hit_flash(t, times, span=0.12):
    return max([max(0.0, 1 - abs(t - h) / span) for h in times] + [0.0])


def sparks(f, cx, cy, age, c, count=8, speed=40.0, life=0.35):
    if not 0 <= age < life:
        return
    for i in range(count):
        a = 2 * math.pi * (i + 0.5) / count
        d = speed * age
        f.disc(cx + math.cos(a) * d, cy + math.sin(a) * d, 2.2, c, 1 - age / life)


def laser(f, t, main, core, twin=False):
    hx, hy = HERO_HAND
    tx = ENEMY_BOX[0]
    on = 0.25 <= t < 1.6
    grow = max(0.0, min(1.0, (t - 0.25) / 0.2))
    fade = max(0.0, min(1.0, (1.6 - t) / 0.2))
    f.disc(hx, hy, 5 + 2 * wave(t, 6), main)
    if on:
        x1 = hx + (tx - hx) * grow
        w = 9 * fade
        f.beam(hx, hy, x1, w, main)
        f.beam(hx, hy, x1, w * 0.4, core)
        if twin:
            f.beam(hx, hy - 10, x1, w * 0.6, core, 0.9)
        if grow >= 1:
            f.disc(tx, hy, 7 * fade, core)
    return hit_flash(t, [0.5, 0.8, 1.1, 1.4])


def pulse(f, t, main, core, back_cam=False):
    hx, hy = HERO_HAND
    tx = ENEMY_BOX[0]
    charge = max(0.0, min(1.0, t / 0.5))
    if t < 0.5:
        f.disc(hx + 6, hy, 4 + 8 * charge, main)
        f.disc(hx + 6, hy, 2 + 4 * charge, (255, 255, 255))
    elif t < 1.6:
        throb = 1 + 0.25 * math.sin((t - 0.5) * 30)
        f.beam(hx, hy, tx + 4, 16 * throb, main, 0.9)
        f.beam(hx, hy, tx + 4, 6 * throb, core)
        f.disc(hx + 6, hy, 12, main)
        f.disc(hx + 6, hy, 6, (255, 255, 255))
    hits = [0.6, 0.85, 1.1, 1.35]
    if back_cam:
        hits.append(1.55)
        sparks(f, tx + 15, hy, t - 1.55, core, count=12, speed=60)
    return hit_flash(t, hits)


def projectile(f, t, main, trail):
    hx, hy = HERO_HAND
    tx, ty = ENEMY_BOX[0] + 6, 76
    fly = (t - 0.2) / 0.8
    if 0 <= fly < 1:
        for k in range(5, 0, -1):
            p = max(0.0, fly - 0.04 * k)
            x = hx + (tx - hx) * p
            y = hy + (ty - hy) * p - 34 * math.sin(math.pi * p)
            f.disc(x, y, 5 - 0.7 * k, trail, 0.6)
        x = hx + (tx - hx) * fly
        y = hy + (ty - hy) * fly - 34 * math.sin(math.pi * fly)
        f.disc(x, y, 7, main)
        f.disc(x - 2, y - 2, 2.5, (255, 255, 255))
    age = t - 1.0
    if 0 <= age < 0.3:
        f.disc(tx, ty, 6 + 40 * age, trail, 1 - age / 0.3)
    sparks(f, tx, ty, age, main, count=10, speed=70)
    return hit_flash(t, [1.0], 0.2)


def storm(f, t, aura):
    x0, _, _, y1 = ENEMY_BOX
    f.fill_rect(20, FLOOR_Y - 2, x0 + 20, FLOOR_Y + 2, aura, 0.6 + 0.3 * wave(t, 4))
    hits = []
    for i in range(4):
        start = 0.2 + 0.25 * i
        p = max(0.0, min(1.0, (t - start) / 0.2))
        back = max(0.0, min(1.0, (t - start - 0.35) / 0.3))
        if t < start or back >= 1:
            continue
        x = HERO_X + 16 + (x0 - 14 - HERO_X - 16) * p * (1 - back)
        y = FLOOR_Y - 4 * i
        f.fill_rect(x - 6, y - 30, x + 6, y, aura, 0.75)
        f.disc(x, y - 36, 6, aura, 0.75)
        hits.append(start + 0.2)
    big = 1.35
    if big - 0.1 <= t < big + 0.3:
        f.ring(x0 + 15, 77, 10 + 80 * (t - big + 0.1), 4, aura, 1 - (t - big + 0.1) / 0.4)
    hits.append(big)
    return hit_flash(t, hits)


STRIKES = [(150, 70), (166, 62), (158, 86), (172, 78)]


def scattered(f, t, main, trail, bolts=False):
    hits = []
    for i, (x, y) in enumerate(STRIKES):
        land = 0.35 + 0.25 * i
        hits.append(land)
        if bolts:
            a = max(0.0, 1 - abs(t - land) / 0.12)
            if a > 0:
                f.fill_rect(x - 3, 0, x + 3, y, main, a)
                f.fill_rect(x - 1, 0, x + 1, y, (255, 255, 255), a)
        else:
            p = (t - (land - 0.3)) / 0.3
            if 0 <= p < 1:
                sx, sy = x - 50, -10
                f.disc(sx + (x - sx) * p, sy + (y - sy) * p, 5, main)
                f.disc(sx + (x - sx) * (p - 0.08), sy + (y - sy) * (p - 0.08), 3, trail, 0.6)
        sparks(f, x, y, t - land, trail, count=8, speed=45)
    return hit_flash(t, hits)


def nova(f, t, main, ring):
    cx, cy = (ENEMY_BOX[0] + ENEMY_BOX[2]) / 2, 77
    p = t - 0.3
    if 0 <= p < 0.6:
        f.disc(cx, cy, 6 + 34 * min(1.0, p / 0.4), main, 0.85 * (1 - max(0.0, p - 0.4) / 0.2))
    if 0.1 <= p < 0.8:
        q = (p - 0.1) / 0.7
        f.ring(cx, cy, 10 + 70 * q, 5, ring, 1 - q)
    sparks(f, cx, cy, p - 0.4, ring, count=14, speed=90, life=0.5)
    return hit_flash(t, [0.7], 0.25)


KINDS = {"laser": laser, "pulse": pulse, "projectile": projectile, "storm": storm, "scattered": scattered, "nova": nova}


def draw(num, prop, t):
    kind, main, second, options = SKILL_LOOKS[num]
    colours = [hex_rgb(main)] + ([] if second is None else [hex_rgb(second)])
    f = Frame()
    stage(f, TINT[prop], t)
    # The effect draws over the enemy; the enemy, drawn first, flashes with the hits.
    probe = Frame()
    shake = KINDS[kind](probe, t, *colours, **options)
    enemy(f, shake)
    KINDS[kind](f, t, *colours, **options)
    return f


def rgb_to_yuv420(px):
    """Studio-range BT.601 planes; chroma averaged over each 2x2 block."""
    y_plane = bytearray(W * H)
    u_plane = bytearray((W // 2) * (H // 2))
    v_plane = bytearray((W // 2) * (H // 2))
    for i in range(W * H):
        r, g, b = px[3 * i], px[3 * i + 1], px[3 * i + 2]
        y_plane[i] = int(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256 + 0.5)
    for cy in range(H // 2):
        for cx in range(W // 2):
            r = g = b = 0
            for dy in (0, 1):
                for dx in (0, 1):
                    i = 3 * ((2 * cy + dy) * W + 2 * cx + dx)
                    r += px[i]
                    g += px[i + 1]
                    b += px[i + 2]
            r, g, b = r / 4, g / 4, b / 4
            u_plane[cy * (W // 2) + cx] = int(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256 + 0.5)
            v_plane[cy * (W // 2) + cx] = int(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256 + 0.5)
    return bytes(y_plane) + bytes(u_plane) + bytes(v_plane)


# ---------------------------------------------------------------- a fixed stream number

def ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


CRC_TABLE = ogg_crc_table()


def ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ CRC_TABLE[((crc >> 24) & 0xFF) ^ b]
    return crc


def renumber(ogg, serial):
    """Every page of the (single-stream) file gets `serial` and its checksum again."""
    out = bytearray()
    at = 0
    while at < len(ogg):
        if ogg[at:at + 4] != b"OggS":
            raise ValueError("not an Ogg page at byte %d" % at)
        segments = ogg[at + 26]
        lacing = ogg[at + 27:at + 27 + segments]
        size = 27 + segments + sum(lacing)
        page = bytearray(ogg[at:at + size])
        page[14:18] = struct.pack("<I", serial)
        page[22:26] = b"\0\0\0\0"
        page[22:26] = struct.pack("<I", ogg_crc(page))
        out += page
        at += size
    return bytes(out)


def encode(frames_yuv, path):
    with tempfile.TemporaryDirectory() as work:
        raw = os.path.join(work, "in.y4m")
        with open(raw, "wb") as f:
            f.write(b"YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg\n" % (W, H, FPS))
            for y in frames_yuv:
                f.write(b"FRAME\n" + y)
        ogv = os.path.join(work, "out.ogv")
        subprocess.run(["theora_encoder_example", "-v", QUALITY, "-k", str(FRAMES), "-o", ogv, raw],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(ogv, "rb") as f:
            data = renumber(f.read(), SERIAL)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def skill_table():
    with open(source("Datas", "SkillData.csv"), encoding="utf-8-sig") as f:
        return [(int(row["Number"]), row["Property"]) for row in csv.DictReader(f)]


def check_scene(names):
    """Every clip in a tile of its own, three to a row, playing from the start."""
    cols, tile_w, tile_h, gap = 3, 336, 224, 60
    tiles = []
    for i, name in enumerate(names):
        x = (i % cols - (cols - 1) / 2) * (tile_w + 20)
        y = -160 - (i // cols) * (tile_h + gap)
        tiles.append(ui(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(x, y), size=(tile_w, tile_h)),
                               image("#000000FF")], [
            ui("Picture", [fill(), image(),
                           comp("VideoPlayer", clip="Video/" + name, targetImage=ref("Canvas/%s/Picture" % name),
                                playOnAwake=True)]),
            ui("Label", [rect((0.5, 0), pivot=(0.5, 1), pos=(0, -4), size=(tile_w, 40)), text(name, 30)])]))
    title = ui("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(1000, 80)), text("Skill previews", 56, bold=True)])
    canvas = ui("Canvas", [comp("RectTransform"), comp("Canvas", sortingOrder=10, referenceWidth=1080)],
                [ui("Backdrop", [fill(), image("#2B2F45FF")]), title] + tiles)
    dump(out("Scenes", "VideoCheck.json"), {"kind": "scene", "objects": [canvas]})


def main(only):
    table = skill_table()
    check_scene(["Skill%02d" % (number - 11000) for number, _ in table])
    for number, prop in table:
        num = number - 11000
        name = "Skill%02d" % num
        if only and name not in only:
            continue
        frames = [rgb_to_yuv420(draw(num, prop, i / FPS).px) for i in range(FRAMES)]
        path = out("Video", name + ".ogv")
        encode(frames, path)
        print("%s: %d frames, %d bytes" % (path, FRAMES, os.path.getsize(path)))


if __name__ == "__main__":
    args = parse_args(__doc__, lambda p: p.add_argument("clips", nargs="*", metavar="SkillNN",
                                                        help="encode only these clips (default: every one)"))
    main(set(args.clips))
