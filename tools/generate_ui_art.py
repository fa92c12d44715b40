#!/usr/bin/python3
"""Draws the user-interface pictures into assets/ui/ (logo, hint finger, coin, button and bar shapes,
badges, icons, vignette).

Every picture is drawn at SS times its final size and reduced with a Lanczos filter, so edges are
smooth at the reference size (1080x1920 canvas) and still clean at half of it. White pictures are
meant to be tinted by the UI; their colour channels are white everywhere and only alpha carries the
shape. Coloured pictures get their edge colours bled into the transparent pixels, so bilinear
sampling of straight alpha shows no dark fringe. The output depends on nothing but this file and the
DejaVu fonts, so running it again writes the same bytes.

Runs with Debian's interpreter (/usr/bin/python3), which has python3-pil.
"""
import math
import os
import subprocess
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
SS = 4  # supersampling factor

# Palette, matched to the scene's materials: sky, ball, hole rim and pit.
VIOLET = (108, 72, 236)
VIOLET_DARK = (58, 30, 148)
INK = (34, 26, 64)
PIT = (10, 8, 24)
BALL = (255, 214, 48)
BALL_LIGHT = (255, 248, 196)
BALL_DARK = (236, 140, 18)
GOLD = (255, 196, 40)
GOLD_LIGHT = (255, 232, 120)
GOLD_DARK = (214, 128, 16)
GOLD_DEEP = (166, 88, 10)

STROKE = 14  # line weight of every icon, in pixels of the 128x128 picture

written = []


# ---------------------------------------------------------------------------------------------
# Masks: 8-bit coverage images at SS times the final size; coordinates are given in final pixels.
# ---------------------------------------------------------------------------------------------


class Pen:
    """Draws filled shapes into a supersampled mask; value 255 adds, 0 cuts."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("L", (w * SS, h * SS), 0)
        self.d = ImageDraw.Draw(self.img)

    @staticmethod
    def _p(x, y):
        return (x * SS, y * SS)

    def _box(self, x0, y0, x1, y1):
        # Pillow's boxes include their last pixel; shrink by one so shapes are exactly the given size.
        return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]

    def circle(self, cx, cy, r, v=255):
        self.d.ellipse(self._box(cx - r, cy - r, cx + r, cy + r), fill=v)

    def ellipse(self, x0, y0, x1, y1, v=255):
        self.d.ellipse(self._box(x0, y0, x1, y1), fill=v)

    def rrect(self, x0, y0, x1, y1, r, v=255):
        self.d.rounded_rectangle(self._box(x0, y0, x1, y1), radius=r * SS, fill=v)

    def rect(self, x0, y0, x1, y1, v=255):
        self.d.rectangle(self._box(x0, y0, x1, y1), fill=v)

    def polygon(self, pts, v=255):
        self.d.polygon([self._p(x, y) for x, y in pts], fill=v)

    def capsule(self, a, b, w, v=255):
        """A segment with round ends."""
        self.stroke([a, b], w, v)

    def stroke(self, pts, w, v=255, closed=False):
        """A polyline with round caps and joins."""
        if closed:
            pts = list(pts) + [pts[0]]
        r = w / 2
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            n = math.hypot(dx, dy) or 1
            nx, ny = -dy / n * r, dx / n * r
            self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], v)
        for x, y in pts:
            self.circle(x, y, r, v)

    def arc(self, cx, cy, r, a0, a1, w, v=255, caps=True):
        """An arc of radius r (centre line) from angle a0 to a1 in degrees, clockwise on screen;
        round ends with caps, else square ends that can sink into another shape."""
        steps = max(8, int(abs(a1 - a0) / 3))
        angles = [math.radians(a0 + (a1 - a0) * i / steps) for i in range(steps + 1)]

        def around(radius):
            return [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in angles]

        if caps:
            self.stroke(around(r), w, v)
        else:
            self.polygon(around(r + w / 2) + around(r - w / 2)[::-1], v)

    def taper(self, a, ra, b, rb, v=255):
        """Two circles and the band that joins them tangentially: a limb thicker at one end."""
        (ax, ay), (bx, by) = a, b
        d = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / d, (by - ay) / d
        s = (ra - rb) / d  # the tangents lean by this much towards the smaller circle
        c = math.sqrt(max(0.0, 1 - s * s))
        pts = []
        for side in (1, -1):
            nx, ny = ux * s - side * uy * c, uy * s + side * ux * c
            pts.append(((ax + nx * ra, ay + ny * ra), (bx + nx * rb, by + ny * rb)))
        self.polygon([pts[0][0], pts[0][1], pts[1][1], pts[1][0]], v)
        self.circle(ax, ay, ra, v)
        self.circle(bx, by, rb, v)

    def ring(self, cx, cy, r_out, r_in, v=255):
        self.circle(cx, cy, r_out, v)
        self.circle(cx, cy, r_in, 0 if v else 255)


def blank(w, h):
    return Image.new("L", (w * SS, h * SS), 0)


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def subtract(a, b):
    return ImageChops.subtract(a, b)


def shift(m, dx, dy):
    """Moves a mask by final pixels; what leaves the picture is dropped (nothing wraps)."""
    out = Image.new("L", m.size, 0)
    out.paste(m, (round(dx * SS), round(dy * SS)))
    return out


def blur(m, r):
    return m.filter(ImageFilter.GaussianBlur(r * SS)) if r > 0 else m


def threshold(m, level=128, ramp=6):
    """Hard edge at the given level, kept a few supersampled steps soft."""
    lut = [max(0, min(255, int((v - level) * 255 / ramp + 128))) for v in range(256)]
    return m.point(lut)


def soften(m, r, level=128):
    """Rounds the corners of a shape by r pixels; a level below 128 also makes it heavier."""
    return threshold(blur(m, r), level)


def dilate(m, r):
    """Grows a shape by r pixels in every direction (round), by stamping it around rings."""
    out = m
    rings = max(1, int(math.ceil(r / 3)))
    for k in range(1, rings + 1):
        rr = r * k / rings
        n = max(8, int(2 * math.pi * rr * SS / 3))
        for i in range(n):
            a = 2 * math.pi * i / n
            out = ImageChops.lighter(out, shift(m, rr * math.cos(a), rr * math.sin(a)))
    return out


def fill_holes(m):
    """The shape with its enclosed counters filled."""
    w, h = m.size
    pad = Image.new("L", (w + 2, h + 2), 0)
    pad.paste(threshold(m, 128, 1), (1, 1))
    ImageDraw.floodfill(pad, (0, 0), 128)
    outside = pad.point(lambda v: 255 if v == 128 else 0).crop((1, 1, w + 1, h + 1))
    return ImageChops.invert(outside)


# ---------------------------------------------------------------------------------------------
# Colour layers (straight alpha, composited with Pillow's alpha_composite).
# ---------------------------------------------------------------------------------------------


def solid(m, rgb, opacity=1.0):
    layer = Image.new("RGBA", m.size, rgb + (0,))
    layer.putalpha(m if opacity >= 1 else m.point(lambda v: int(v * opacity + 0.5)))
    return layer


def vgradient(size, stops):
    """Vertical gradient through (t, rgb) stops, t from 0 (top) to 1 (bottom)."""
    w, h = size
    col = Image.new("RGB", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                f = (t - t0) / max(1e-6, t1 - t0)
                col.putpixel((0, y), tuple(int(c0[i] + (c1[i] - c0[i]) * f + 0.5) for i in range(3)))
                break
        else:
            col.putpixel((0, y), stops[0][1] if t < stops[0][0] else stops[-1][1])
    return col.resize((w, h), Image.NEAREST)


def radial(size, centre, radius, stops):
    """Radial gradient around centre (final pixels) through (t, rgb) stops, t = distance / radius."""
    w, h = size
    small = 128
    img = Image.new("RGB", (small, small))
    for y in range(small):
        for x in range(small):
            px, py = x / (small - 1) * w / SS, y / (small - 1) * h / SS
            t = math.hypot(px - centre[0], py - centre[1]) / radius
            c = stops[-1][1]
            for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
                if t0 <= t <= t1:
                    f = (t - t0) / max(1e-6, t1 - t0)
                    c = tuple(int(c0[i] + (c1[i] - c0[i]) * f + 0.5) for i in range(3))
                    break
            else:
                if t < stops[0][0]:
                    c = stops[0][1]
            img.putpixel((x, y), c)
    return img.resize((w, h), Image.BICUBIC)


def paint(m, rgb_image, opacity=1.0):
    layer = rgb_image.convert("RGBA")
    layer.putalpha(m if opacity >= 1 else m.point(lambda v: int(v * opacity + 0.5)))
    return layer


def shadow(m, dx, dy, r, rgb=(0, 0, 0), opacity=0.35):
    return solid(blur(shift(m, dx, dy), r), rgb, opacity)


def stack(size, *layers):
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for layer in layers:
        out = Image.alpha_composite(out, layer)
    return out


# ---------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------


def bleed(img):
    """Gives transparent pixels the colour of the nearest opaque ones (straight alpha, no fringe)."""
    premul = img.convert("RGBa")
    fill = None
    for r in (24, 8, 2):
        # Blurring premultiplied colour and dividing by the blurred alpha averages nearby colours.
        spread = premul.filter(ImageFilter.GaussianBlur(r)).convert("RGBA")
        reached = spread.getchannel("A").point(lambda v: 255 if v > 0 else 0)
        colour = spread.convert("RGB")
        fill = colour if fill is None else Image.composite(colour, fill, reached)
    alpha = img.getchannel("A")
    out = Image.composite(img.convert("RGB"), fill, alpha.point(lambda v: 255 if v else 0))
    out.putalpha(alpha)
    return out


def save(name, img, size):
    path = os.path.join(OUT, name)
    img.save(path, optimize=True)
    written.append((name, size))


def finish_colour(name, big):
    w, h = big.width // SS, big.height // SS
    small = big.resize((w, h), Image.LANCZOS)
    save(name, bleed(small), (w, h))


def finish_white(name, m):
    w, h = m.width // SS, m.height // SS
    alpha = m.resize((w, h), Image.LANCZOS)
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    img.putalpha(alpha)
    save(name, img, (w, h))


def font_path(pattern):
    try:
        path = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"generate_ui_art: fc-match failed ({error}); install fontconfig and fonts-dejavu-core")
    if "DejaVu" not in os.path.basename(path):
        sys.exit(f"generate_ui_art: fc-match found no DejaVu font for '{pattern}' (got '{path}')")
    return path


# ---------------------------------------------------------------------------------------------
# Shapes for the UI to tint and slice
# ---------------------------------------------------------------------------------------------

BUTTON_SIZE, BUTTON_RADIUS = 120, 48  # 9-slice border = radius on every side
SHADOW_PAD, SHADOW_BLUR, SHADOW_OPACITY = 20, 7, 0.6  # button_shadow: the button's shape, SHADOW_PAD in
BAR_W, BAR_H = 600, 48  # capsule: 9-slice border = BAR_H / 2 left and right


def draw_button():
    pen = Pen(BUTTON_SIZE, BUTTON_SIZE)
    pen.rrect(0, 0, BUTTON_SIZE, BUTTON_SIZE, BUTTON_RADIUS)
    finish_white("button.png", pen.img)


def draw_button_shadow():
    size = BUTTON_SIZE + 2 * SHADOW_PAD
    pen = Pen(size, size)
    pen.rrect(SHADOW_PAD, SHADOW_PAD, size - SHADOW_PAD, size - SHADOW_PAD, BUTTON_RADIUS)
    alpha = blur(pen.img, SHADOW_BLUR / 2).resize((size, size), Image.LANCZOS)
    img = Image.new("RGBA", (size, size), INK + (0,))
    img.putalpha(alpha.point(lambda v: int(v * SHADOW_OPACITY + 0.5)))
    save("button_shadow.png", img, (size, size))


def draw_circle_and_ring():
    pen = Pen(160, 160)
    pen.circle(80, 80, 80)
    finish_white("circle.png", pen.img)
    pen = Pen(160, 160)
    pen.ring(80, 80, 80, 80 - STROKE)
    finish_white("ring.png", pen.img)


def draw_bars():
    r = BAR_H / 2
    pen = Pen(BAR_W, BAR_H)
    pen.rrect(0, 0, BAR_W, BAR_H, r)
    finish_white("bar_back.png", pen.img)
    pen = Pen(BAR_W, BAR_H)
    pen.rrect(0, 0, BAR_W, BAR_H, r)
    finish_white("bar_fill.png", pen.img)


def draw_vignette():
    n = 256
    img = Image.new("RGBA", (n, n), INK + (0,))
    alpha = Image.new("L", (n, n))
    for y in range(n):
        for x in range(n):
            dx, dy = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
            t = (math.hypot(dx, dy) - 0.25) / (1.35 - 0.25)
            t = max(0.0, min(1.0, t))
            alpha.putpixel((x, y), int(255 * t * t * (3 - 2 * t) + 0.5))
    img.putalpha(alpha)
    save("vignette.png", img, (n, n))


# ---------------------------------------------------------------------------------------------
# Icons: white on transparent, 128x128, one stroke weight
# ---------------------------------------------------------------------------------------------

ICON = 128


def icon_pen():
    return Pen(ICON, ICON)


def icon_share():
    pen = icon_pen()
    a, b, c = (88, 30), (38, 64), (88, 98)
    pen.stroke([a, b, c], STROKE)
    for x, y in (a, b, c):
        pen.circle(x, y, 19)
    finish_white("icon_share.png", pen.img)


def play_triangle(pen, cx, cy, size):
    """Adds an equilateral play triangle centred on its centroid, with rounded corners."""
    m = Pen(pen.w, pen.h)
    r = size / math.sqrt(3)
    pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (0, 120, 240)]
    m.polygon(pts)
    pen.img.paste(ImageChops.lighter(pen.img, soften(m.img, size * 0.07)))


def icon_play():
    pen = icon_pen()
    # A circular arrow around a play triangle: continue from here.
    cx, cy, r = 64, 68, 44
    gap0, gap1 = -70, -20
    pen.arc(cx, cy, r, gap1, gap0 + 360, STROKE)
    # Arrow head at the open end, pointing along the arc (clockwise).
    a = math.radians(gap0)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    tangent = (-math.sin(a), math.cos(a))
    normal = (math.cos(a), math.sin(a))
    head = 20
    base = (tip[0] - tangent[0] * head * 0.2, tip[1] - tangent[1] * head * 0.2)
    apex = (tip[0] + tangent[0] * head, tip[1] + tangent[1] * head)
    left = (base[0] + normal[0] * head, base[1] + normal[1] * head)
    right = (base[0] - normal[0] * head, base[1] - normal[1] * head)
    m = Pen(ICON, ICON)
    m.polygon([apex, left, right])
    pen.img.paste(ImageChops.lighter(pen.img, soften(m.img, 2)))
    play_triangle(pen, 68, 68, 48)
    finish_white("icon_play.png", pen.img)


def icon_store():
    pen = icon_pen()
    # Bag body, slightly wider at the bottom, with the handle rising out of it.
    body = Pen(ICON, ICON)
    body.polygon([(30, 44), (98, 44), (106, 110), (22, 110)])
    pen.img.paste(soften(body.img, 6))
    pen.arc(64, 46, 20, 180, 360, STROKE, caps=False)
    # Handle holes cut out of the body.
    pen.circle(44, 58, 5, 0)
    pen.circle(84, 58, 5, 0)
    pen.rect(44 - STROKE / 2, 44, 44 + STROKE / 2, 52)
    pen.rect(84 - STROKE / 2, 44, 84 + STROKE / 2, 52)
    finish_white("icon_store.png", pen.img)


def icon_settings():
    pen = icon_pen()
    cx, cy = 64, 64
    teeth, r_out, r_body = 8, 55, 43
    m = Pen(ICON, ICON)
    m.circle(cx, cy, r_body)
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        half_out, half_in = math.radians(11), math.radians(17)
        m.polygon([
            (cx + (r_body - 4) * math.cos(a - half_in), cy + (r_body - 4) * math.sin(a - half_in)),
            (cx + r_out * math.cos(a - half_out), cy + r_out * math.sin(a - half_out)),
            (cx + r_out * math.cos(a + half_out), cy + r_out * math.sin(a + half_out)),
            (cx + (r_body - 4) * math.cos(a + half_in), cy + (r_body - 4) * math.sin(a + half_in)),
        ])
    pen.img.paste(soften(m.img, 2.5))
    pen.circle(cx, cy, 18, 0)
    finish_white("icon_settings.png", pen.img)


def icon_daily():
    pen = icon_pen()
    gap = 8
    pen.rrect(16, 46, 112, 70, 6)  # lid
    pen.rrect(24, 70 + gap / 2 + 1, 104, 114, 8)  # box
    pen.rect(16, 70, 112, 70 + gap / 2 + 1, 0)
    pen.rect(64 - gap / 2, 40, 64 + gap / 2, 116, 0)  # ribbon gap
    # Bow: two loops leaning out from the knot.
    for side in (-1, 1):
        loop = Pen(ICON, ICON)
        loop.stroke([(64, 42), (64 + side * 30, 22), (64 + side * 36, 36), (64, 42)], STROKE * 0.85, closed=True)
        pen.img.paste(ImageChops.lighter(pen.img, soften(loop.img, 1.5)))
    finish_white("icon_daily.png", pen.img)


def icon_close():
    pen = icon_pen()
    pen.capsule((34, 34), (94, 94), STROKE + 4)
    pen.capsule((94, 34), (34, 94), STROKE + 4)
    finish_white("icon_close.png", pen.img)


def speaker(pen):
    m = Pen(ICON, ICON)
    m.polygon([(14, 48), (34, 48), (62, 22), (62, 106), (34, 80), (14, 80)])
    pen.img.paste(ImageChops.lighter(pen.img, soften(m.img, 3)))


def icon_sound_on():
    pen = icon_pen()
    speaker(pen)
    pen.arc(64, 64, 20, -45, 45, STROKE * 0.85)
    pen.arc(64, 64, 44, -48, 48, STROKE * 0.85)
    finish_white("icon_sound_on.png", pen.img)


def icon_sound_off():
    pen = icon_pen()
    speaker(pen)
    pen.capsule((80, 48), (112, 80), STROKE * 0.85)
    pen.capsule((112, 48), (80, 80), STROKE * 0.85)
    finish_white("icon_sound_off.png", pen.img)


def icon_check():
    pen = icon_pen()
    pen.stroke([(26, 66), (52, 92), (104, 38)], STROKE + 4)
    finish_white("icon_check.png", pen.img)


def icon_lock():
    pen = icon_pen()
    pen.arc(64, 50, 26, 180, 360, STROKE, caps=False)
    pen.rect(38 - STROKE / 2, 50, 38 + STROKE / 2, 62)
    pen.rect(90 - STROKE / 2, 50, 90 + STROKE / 2, 62)
    pen.rrect(22, 56, 106, 116, 14)
    pen.circle(64, 80, 9, 0)
    pen.rrect(60, 80, 68, 100, 4, 0)
    finish_white("icon_lock.png", pen.img)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def icon_star():
    pen = icon_pen()
    m = Pen(ICON, ICON)
    m.polygon(star_points(64, 68, 60, 27))
    pen.img.paste(soften(m.img, 3.5))
    finish_white("icon_star.png", pen.img)


# ---------------------------------------------------------------------------------------------
# Coloured pictures
# ---------------------------------------------------------------------------------------------


def draw_coin():
    n = 96
    size = (n * SS, n * SS)
    cx, cy, r = 48, 45, 43

    def disc(x, y, rad):
        p = Pen(n, n)
        p.circle(x, y, rad)
        return p.img

    edge = disc(cx, cy + 4, r)  # the coin's thickness, seen below the face
    outline = dilate(union(edge, disc(cx, cy, r)), 1.5)
    face = disc(cx, cy, r)
    inner = disc(cx, cy, r - 8)
    groove = subtract(disc(cx, cy, r - 7), disc(cx, cy, r - 9.5))

    star = Pen(n, n)
    star.polygon(star_points(cx, cy + 1, 22, 10))
    star = soften(star.img, 1.5)

    # Shine: a soft band across the upper left of the face.
    shine = Pen(n, n)
    shine.polygon([(10, 44), (44, 10), (58, 14), (14, 58)])
    shine = intersect(blur(shine.img, 2), inner)

    layers = [
        shadow(outline, 0, 3, 3, INK, 0.30),
        solid(outline, GOLD_DEEP),
        solid(edge, GOLD_DARK),
        paint(face, vgradient(size, [(0.05, GOLD_LIGHT), (0.9, GOLD_DARK)])),
        paint(inner, vgradient(size, [(0.1, (255, 226, 92)), (0.9, GOLD)])),
        solid(groove, GOLD_DARK, 0.55),
        solid(shift(star, 0, 1.5), GOLD_DEEP, 0.8),
        paint(star, vgradient(size, [(0.25, (255, 250, 214)), (0.7, GOLD_LIGHT)])),
        solid(shine, (255, 255, 255), 0.35),
    ]
    finish_colour("coin.png", stack(size, *layers))


FINGER_W, FINGER_H = 236, 280  # room for the shadow below and right of the hand
FINGER_TIP = (84, 16)  # where the finger touches, in pixels of the picture


def draw_finger():
    w, h = FINGER_W, FINGER_H
    size = (w * SS, h * SS)

    def part(draw, grow=0.0):
        p = Pen(w, h)
        draw(p, grow)
        return p.img

    def index(p, g):
        p.capsule((84, 42), (84, 150), 52 + 2 * g)

    def palm(p, g):
        p.rrect(58 - g, 112 - g, 180 + g, 234 + g, 48 + g)

    def knuckles(p, g):
        p.capsule((112, 128), (170, 128), 40 + 2 * g)
        p.capsule((112, 164), (176, 164), 38 + 2 * g)
        p.capsule((112, 198), (170, 198), 34 + 2 * g)

    def thumb(p, g):
        p.taper((64, 194), 23 + g, (116, 168), 18 + g)

    line = 6.0  # outline weight
    hand = soften(union(part(index), part(palm), part(knuckles)), 3)
    whole = union(hand, part(thumb))
    outline = dilate(whole, line)
    thumb_outline = part(thumb, line * 0.7)

    # Creases between the curled fingers, drawn as short rounded strokes inside the hand.
    creases = Pen(w, h)
    creases.capsule((134, 146), (200, 146), line * 0.7)
    creases.capsule((134, 181), (200, 181), line * 0.7)
    creases = intersect(creases.img, hand)

    shade = vgradient(size, [(0.0, (255, 255, 255)), (0.55, (246, 244, 255)), (1.0, (222, 218, 240))])
    layers = [
        shadow(outline, 7, 10, 8, INK, 0.40),
        solid(outline, INK),
        paint(hand, shade),
        solid(creases, INK, 0.85),
        solid(thumb_outline, INK),
        paint(part(thumb), shade),
    ]
    finish_colour("finger.png", stack(size, *layers))


LOGO_W, LOGO_H = 860, 300


def draw_logo():
    w, h = LOGO_W, LOGO_H
    size = (w * SS, h * SS)
    font_file = font_path("DejaVu Sans:style=Bold")
    word = "QUARRO"
    outline_w, depth = 9, 14
    tracking = -14
    margin = outline_w + 16

    # Fit the word to the picture's width, then lay the letters out one by one.
    px = 240
    font = ImageFont.truetype(font_file, px * SS)

    def width(f):
        return sum(f.getlength(c) for c in word) / SS + tracking * (len(word) - 1)

    px = px * (w - 2 * margin - 2 * outline_w) / width(font)
    font = ImageFont.truetype(font_file, int(px * SS))
    ascent_box = font.getbbox("QUARRO")
    text_h = (ascent_box[3] - ascent_box[1]) / SS
    top = (h - depth - text_h) / 2 - 4
    x = margin + outline_w
    letters = []
    for i, ch in enumerate(word):
        m = blank(w, h)
        ImageDraw.Draw(m).text((x * SS, (top * SS) - ascent_box[1]), ch, font=font, fill=255)
        letters.append(m)
        x += font.getlength(ch) / SS + tracking
    # Centre the ink (advance widths leave the right side bearing of the last letter).
    ink = union(*letters).getbbox()
    dx = (w * SS - ink[2] - ink[0]) / 2 / SS
    letters = [shift(m, dx, 0) for m in letters]

    # The last O is drawn as a true ring, so its counter is round and open enough to read as the hole.
    o_box = threshold(letters[-1]).getbbox()
    ox0, oy0, ox1, oy1 = (v / SS for v in o_box)
    stem_x, stem_y = 0.165 * px, 0.13 * px
    ring = Pen(w, h)
    ring.ellipse(ox0, oy0, ox1, oy1)
    cx0, cy0, cx1, cy1 = ox0 + stem_x, oy0 + stem_y, ox1 - stem_x, oy1 - stem_y
    ring.ellipse(cx0, cy0, cx1, cy1, 0)
    counter = Pen(w, h)
    counter.ellipse(cx0, cy0, cx1, cy1)
    counter = counter.img
    letters[-1] = ring.img

    face = union(*[soften(m, 4, 100) for m in letters[:-1]], soften(letters[-1], 2))
    outline = dilate(face, outline_w)
    body = outline
    for k in range(1, depth + 1):
        body = ImageChops.lighter(body, shift(outline, 0, k))

    # Inside the hole the lit far wall shows at the top, the pit goes dark below.
    wall = subtract(counter, shift(counter, 0, (cy1 - cy0) * 0.24))
    pit = vgradient(size, [(cy0 / h, (44, 30, 104)), (cy1 / h, PIT)])

    # The ball rolls over the rim on the O's upper right, about to drop in.
    br = (cx1 - cx0) * 0.30
    a = math.radians(-58)
    bx = (cx0 + cx1) / 2 + (cx1 - cx0) / 2 * 0.78 * math.cos(a)
    by = (cy0 + cy1) / 2 + (cy1 - cy0) / 2 * 0.78 * math.sin(a)
    ball = Pen(w, h)
    ball.circle(bx, by, br)
    ball = ball.img
    ball_outline = dilate(ball, 5)
    ball_shade = radial(size, (bx - br * 0.35, by - br * 0.4), br * 1.5,
                        [(0.0, BALL_LIGHT), (0.35, BALL), (1.0, BALL_DARK)])
    glint = Pen(w, h)
    glint.ellipse(bx - br * 0.62, by - br * 0.68, bx - br * 0.12, by - br * 0.32)
    glint = blur(glint.img, 1)

    face_shade = vgradient(size, [(top / h, (255, 255, 255)), ((top + text_h) / h, (232, 226, 255))])
    body_shade = vgradient(size, [(top / h, VIOLET), ((top + text_h + depth) / h, VIOLET_DARK)])
    layers = [
        shadow(union(body, ball_outline), 0, 12, 10, INK, 0.45),
        paint(body, body_shade),
        solid(outline, VIOLET),
        paint(face, face_shade),
        paint(counter, pit),
        solid(wall, (86, 60, 190), 0.85),
        shadow(intersect(ball, counter), -2, 6, 4, (0, 0, 0), 0.5),
        solid(ball_outline, VIOLET_DARK),
        paint(ball, ball_shade),
        solid(glint, (255, 255, 255), 0.75),
    ]
    finish_colour("logo.png", stack(size, *layers))


def draw_glow():
    """A soft white disc that fades to nothing at its edge: the flash behind an unlocked skin."""
    n = 128
    alpha = Image.new("L", (n, n))
    for y in range(n):
        for x in range(n):
            t = math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2)
            alpha.putpixel((x, y), int(255 * max(0.0, 1.0 - t) ** 0.9 + 0.5))
    img = Image.new("RGBA", (n, n), (255, 255, 255, 0))
    img.putalpha(alpha)
    save("glow.png", img, (n, n))


def draw_cloud():
    """A soft, flat-bottomed cloud of overlapping puffs, white, for the sky behind the scene."""
    w, h = 512, 256
    pen = Pen(w, h)
    for cx, cy, r in ((150, 170, 70), (235, 130, 95), (330, 150, 80), (400, 180, 55), (95, 195, 45)):
        pen.circle(cx, cy, r)
    pen.rrect(60, 170, 450, 232, 30)
    m = blur(pen.img, 7)
    # A faint shade under the puffs keeps the cloud readable against a pale sky.
    shade = vgradient((w * SS, h * SS), [(0.35, (255, 255, 255)), (0.95, (214, 220, 246))])
    finish_colour("cloud.png", stack((w * SS, h * SS), paint(m, shade)))


def icon_hole():
    """The growth meter's icon: the hole seen from above the road, a dark pit inside a bright rim."""
    n = ICON
    size = (n * SS, n * SS)
    rim = Pen(n, n)
    rim.ellipse(10, 30, 118, 104)
    pit = Pen(n, n)
    pit.ellipse(20, 38, 108, 96)
    wall = Pen(n, n)
    wall.ellipse(20, 38, 108, 80)
    layers = [
        solid(rim.img, (255, 255, 255)),
        paint(pit.img, vgradient(size, [(0.3, (62, 44, 120)), (0.75, PIT)])),
        solid(subtract(pit.img, shift(wall.img, 0, 10)), (0, 0, 0), 0.35),
    ]
    finish_colour("icon_hole.png", stack(size, *layers))


# ---------------------------------------------------------------------------------------------

README = """# User-interface pictures

Written by `tools/generate_ui_art.py` (run it again after changing it; the output is deterministic).
Sizes are in pixels at the 1080x1920 reference, so one pixel is one canvas unit; at 540x960 they are
drawn at half size and stay smooth. The logo, finger and coin are finished colour pictures (draw them
with white colour). The other pictures are white shapes to tint with the image colour: their colour
channels are white and only alpha varies. Alpha is straight (not premultiplied). 9-slice borders are
given as left, top, right, bottom.

{lines}
"""

NOTES = {
    "logo.png": "title on the start screen; the last O is the hole with the ball on its rim; letters and outline "
                "span x {ink[0]}-{ink[2]}, y {ink[1]}-{ink[3]}, the rest is drop shadow",
    "finger.png": (f"drag hint on the start screen; the fingertip touches at {FINGER_TIP}: put the pivot there "
                   f"({FINGER_TIP[0] / FINGER_W:.3f}, {FINGER_TIP[1] / FINGER_H:.3f} from the top left)"),
    "coin.png": "coin icon beside coin amounts (earned line, store prices, daily cells)",
    "button.png": f"tintable rounded button; 9-slice {BUTTON_RADIUS},{BUTTON_RADIUS},{BUTTON_RADIUS},{BUTTON_RADIUS}; "
                  f"at least {2 * BUTTON_RADIUS}x{2 * BUTTON_RADIUS} on screen",
    "button_shadow.png": (f"soft shadow for button.png: place it {SHADOW_PAD} px larger than the button on every side "
                          f"and about 8 px lower; its own opacity is {SHADOW_OPACITY}; 9-slice "
                          f"{SHADOW_PAD + BUTTON_RADIUS} on every side"),
    "circle.png": "tintable filled disc for level badges and round buttons",
    "ring.png": f"tintable ring ({STROKE} px wide, outer edge at the picture's edge) for level badges",
    "bar_back.png": f"tintable capsule, progress bar background; 9-slice {BAR_H // 2},0,{BAR_H // 2},0",
    "bar_fill.png": (f"tintable capsule, progress bar fill; 9-slice {BAR_H // 2},0,{BAR_H // 2},0; with a horizontal "
                     "fill amount the right end is cut straight"),
    "vignette.png": "radial dimming, transparent centre to dark (34,26,64) edges, opaque in the corners; "
                    "stretch over the whole screen and fade it",
    "icon_share.png": "share (every icon keeps at least 8 px clear at its edges)", "icon_play.png": "continue (play in a circular arrow)",
    "icon_store.png": "skin store (shopping bag)", "icon_settings.png": "settings (gear)",
    "icon_daily.png": "daily reward (gift box)", "icon_close.png": "close", "icon_sound_on.png": "sound on",
    "icon_sound_off.png": "sound off", "icon_check.png": "claimed / selected", "icon_lock.png": "locked skin",
    "icon_star.png": "star",
    "icon_hole.png": "the hole seen from above: a dark pit in a white rim (the growth meter's icon; draw it white)",
    "glow.png": "soft white disc fading to nothing at its edge: the flash behind an unlocked skin; tint it",
    "cloud.png": "soft white cloud with a faint blue underside, for the sky behind the scene (a world texture)",
}


def ink_box(name):
    """Where a picture is nearly opaque, so the README can say where its shadow begins."""
    with Image.open(os.path.join(OUT, name)) as img:
        return img.getchannel("A").point(lambda v: 255 if v > 200 else 0).getbbox()


def write_readme():
    notes = dict(NOTES, **{"logo.png": NOTES["logo.png"].format(ink=ink_box("logo.png"))})
    lines = [f"- `{name}` {w}x{h}: {notes[name]}" for name, (w, h) in written]
    with open(os.path.join(OUT, "README.md"), "w") as f:
        f.write(README.format(lines="\n".join(lines)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for draw in (draw_logo, draw_finger, draw_coin, draw_button, draw_button_shadow, draw_circle_and_ring,
                 draw_bars, icon_share, icon_play, icon_store, icon_settings, icon_daily, icon_close,
                 icon_sound_on, icon_sound_off, icon_check, icon_lock, icon_star, draw_vignette, icon_hole,
                 draw_glow, draw_cloud):
        draw()
    write_readme()
    for name, (w, h) in written:
        print(f"generate_ui_art: wrote assets/ui/{name} ({w}x{h})")
    print("generate_ui_art: wrote assets/ui/README.md")


if __name__ == "__main__":
    main()
