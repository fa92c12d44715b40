#!/usr/bin/python3
"""Draws the skins: the ball and hole-rim textures under assets/skins/ and their store pictures under
assets/ui/skins/, and writes the catalogue assets/settings/skins.json.

Every skin is one function of a point on its surface, so the texture and the store picture show the
same pattern. A ball texture is an equirectangular map of the sphere (512x256: u around the vertical
axis from +x toward +z, the top row at the top pole), matching the ball mesh's texture coordinates; its
patterns are computed from the 3D point, so they meet seamlessly and do not pinch at the poles. A rim
texture is a strip (1024x64: u around the rim, the top row at its outer edge) that repeats its motif
around the hole. Edges are smoothed over about a texel, so the pictures stay clean when mipmapped on a
spinning ball. The output depends only on this file, so running it again writes the same bytes.

Runs with Debian's interpreter (/usr/bin/python3), which has python3-pil.
"""
import colorsys
import json
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
BALL_SIZE = (512, 256)
RIM_SIZE = (1024, 64)
ICON = 192
SS = 2  # supersampling of the store pictures

TAU = 2.0 * math.pi


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rgb(hexcode):
    return tuple(int(hexcode[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def hue(h, s=0.85, v=1.0):
    return colorsys.hsv_to_rgb(h % 1.0, s, v)


# ---- noise: seeded 3D value noise, the same on every run ----

class Noise:
    def __init__(self, seed):
        rnd = random.Random(seed)
        self.perm = list(range(256))
        rnd.shuffle(self.perm)
        self.perm += self.perm
        self.values = [rnd.random() for _ in range(256)]

    def at(self, x, y, z):
        xi, yi, zi = math.floor(x), math.floor(y), math.floor(z)
        xf, yf, zf = x - xi, y - yi, z - zi
        xi, yi, zi = xi & 255, yi & 255, zi & 255
        u = xf * xf * (3 - 2 * xf)
        v = yf * yf * (3 - 2 * yf)
        w = zf * zf * (3 - 2 * zf)
        p, val = self.perm, self.values

        def corner(dx, dy, dz):
            return val[p[p[p[xi + dx] + yi + dy] + zi + dz]]

        x00 = corner(0, 0, 0) + (corner(1, 0, 0) - corner(0, 0, 0)) * u
        x10 = corner(0, 1, 0) + (corner(1, 1, 0) - corner(0, 1, 0)) * u
        x01 = corner(0, 0, 1) + (corner(1, 0, 1) - corner(0, 0, 1)) * u
        x11 = corner(0, 1, 1) + (corner(1, 1, 1) - corner(0, 1, 1)) * u
        y0 = x00 + (x10 - x00) * v
        y1 = x01 + (x11 - x01) * v
        return y0 + (y1 - y0) * w

    def fbm(self, x, y, z, octaves=4):
        total, amp, freq, norm = 0.0, 1.0, 1.0, 0.0
        for _ in range(octaves):
            total += amp * self.at(x * freq, y * freq, z * freq)
            norm += amp
            amp *= 0.5
            freq *= 2.0
        return total / norm


def fibonacci_points(n, seed):
    """n points spread evenly over the unit sphere, turned by a seeded rotation."""
    rnd = random.Random(seed)
    a, b = rnd.random() * TAU, rnd.random() * TAU
    pts = []
    for i in range(n):
        y = 1 - 2 * (i + 0.5) / n
        r = math.sqrt(1 - y * y)
        t = i * math.pi * (3 - math.sqrt(5)) + a
        x, z = r * math.cos(t), r * math.sin(t)
        # a turn about x so that no point sits exactly on a pole
        y, z = y * math.cos(b) - z * math.sin(b), y * math.sin(b) + z * math.cos(b)
        pts.append((x, y, z))
    return pts


def tangent_frame(c):
    """Two unit vectors perpendicular to c and to each other."""
    up = (0.0, 1.0, 0.0) if abs(c[1]) < 0.9 else (1.0, 0.0, 0.0)
    e1 = (up[1] * c[2] - up[2] * c[1], up[2] * c[0] - up[0] * c[2], up[0] * c[1] - up[1] * c[0])
    n = math.sqrt(sum(k * k for k in e1))
    e1 = tuple(k / n for k in e1)
    e2 = (c[1] * e1[2] - c[2] * e1[1], c[2] * e1[0] - c[0] * e1[2], c[0] * e1[1] - c[1] * e1[0])
    return e1, e2


def star_distance(px, py, radius, points=5, inner=0.45):
    """Roughly the distance outside a five-pointed star centred at the origin (negative inside)."""
    r = math.hypot(px, py)
    a = math.atan2(py, px) + math.pi / 2
    sector = TAU / points
    t = abs(((a % sector) / sector) * 2 - 1)  # 1 at a point, 0 between two
    edge = radius * (inner + (1 - inner) * t ** 1.6)
    return r - edge


# ---- ball skins: colour of the point (x, y, z) of the unit sphere, y up; aa = about one texel ----

def ball_sunny(x, y, z, aa):
    # Yellow with a white seam that winds around it like a tennis ball's, so every turn shows.
    base = rgb("#ffd42e")
    g = z - 0.75 * (x * x - y * y)
    grad = math.sqrt(1.0 + 2.25 * (x * x + y * y))
    d = abs(g) / grad
    c = mix(base, rgb("#fff6d8"), 1 - smooth(0.07, 0.07 + aa, d))
    c = mix(c, rgb("#f39a1e"), smooth(0.07 + aa, 0.1 + aa, d) * (1 - smooth(0.1 + aa, 0.13 + 2 * aa, d)))
    return c


def ball_beach(x, y, z, aa):
    colours = [rgb("#ef3e4a"), rgb("#ffffff"), rgb("#2f7cf6"), rgb("#ffd12e"), rgb("#ffffff"), rgb("#2fc47a")]
    a = (math.atan2(z, x) / TAU) % 1.0 * len(colours)
    i = int(a) % len(colours)
    f = a - int(a)
    w = aa * len(colours) / TAU / max(math.sqrt(x * x + z * z), 0.05)
    c = mix(colours[i], colours[(i + 1) % len(colours)], smooth(1 - w, 1.0, f))
    cap = smooth(0.86, 0.86 + aa, abs(y))
    c = mix(c, rgb("#ffffff"), cap)
    ring = (1 - smooth(0.0, aa, abs(abs(y) - 0.86) - 0.025))
    return mix(c, rgb("#d9dce8"), ring * 0.8)


def ball_checker(x, y, z, aa):
    a = math.atan2(z, x) / TAU * 8
    b = (math.acos(clamp(-y, -1, 1)) / math.pi) * 4
    wa = aa * 8 / TAU / max(math.sqrt(x * x + z * z), 0.05)
    wb = aa * 4 / math.pi
    fa = a - math.floor(a)
    fb = b - math.floor(b)
    sa = smooth(0.5 - wa, 0.5 + wa, fa) - smooth(1 - wa, 1 + wa, fa) + (1 - smooth(-wa, wa, fa))
    sb = smooth(0.5 - wb, 0.5 + wb, fb) - smooth(1 - wb, 1 + wb, fb) + (1 - smooth(-wb, wb, fb))
    s = sa + sb - 2 * sa * sb  # exclusive or, smoothed
    return mix(rgb("#ffffff"), rgb("#17b3a9"), s)


NOISE_MELON = Noise(11)


def ball_melon(x, y, z, aa):
    a = math.atan2(z, x)
    wobble = 0.35 * math.sin(y * 7.0 + a * 2) + 0.25 * (NOISE_MELON.fbm(x * 3, y * 3, z * 3) - 0.5)
    s = math.sin(a * 9 + wobble * 3)
    stripes = smooth(0.25, 0.45, s)
    c = mix(rgb("#7ed957"), rgb("#1f7a34"), stripes)
    speck = NOISE_MELON.at(x * 18 + 5, y * 18, z * 18)
    c = mix(c, rgb("#c6f28f"), smooth(0.78, 0.85, speck) * 0.6)
    cap = 1 - smooth(0.0, 0.06, abs(y) - 0.93)
    return mix(rgb("#b7a04a"), c, cap)


def ball_candy(x, y, z, aa):
    a = math.atan2(z, x) / TAU
    p = math.acos(clamp(-y, -1, 1)) / math.pi
    f = (a * 5 + p * 2.5) % 1.0
    w = aa * 3
    s = smooth(0.5 - w, 0.5 + w, f) * (1 - smooth(1 - w, 1.0, f)) + (1 - smooth(0.0, w, f)) * 0
    c = mix(rgb("#ff4f9a"), rgb("#fff2f7"), s)
    return mix(c, rgb("#ffb0d3"), 0.18 * (1 - abs(2 * f - 1)))


STARS = fibonacci_points(16, 5)
STAR_FRAMES = [tangent_frame(c) for c in STARS]


def ball_stars(x, y, z, aa):
    t = 0.5 + 0.5 * y
    c = mix(rgb("#14164a"), rgb("#5b2a96"), t)
    best = 9.0
    for (cx, cy, cz), (e1, e2) in zip(STARS, STAR_FRAMES):
        dot = x * cx + y * cy + z * cz
        if dot < 0.85:
            continue
        px = x * e1[0] + y * e1[1] + z * e1[2]
        py = x * e2[0] + y * e2[1] + z * e2[2]
        best = min(best, star_distance(px, py, 0.26))
    glow = math.exp(-max(best, 0) * 22) * 0.5
    c = mix(c, rgb("#ffe27a"), glow)
    c = mix(c, rgb("#ffd23f"), 1 - smooth(-aa, aa, best))
    # a scatter of small dots between the stars
    dots = NOISE_MELON.at(x * 40, y * 40 + 3, z * 40)
    return mix(c, rgb("#ffffff"), smooth(0.9, 0.93, dots) * 0.8)


NOISE_MARBLE = Noise(23)


def ball_marble(x, y, z, aa):
    n = NOISE_MARBLE.fbm(x * 2.2 + 7, y * 2.2, z * 2.2, octaves=5)
    v = math.sin((x * 2.0 + y * 3.0 + n * 9.0))
    vein = 1 - smooth(0.0, 0.18, abs(v))
    c = mix(rgb("#f3eefc"), rgb("#c9b8f2"), smooth(0.3, 0.8, n))
    c = mix(c, rgb("#6a4bc4"), vein * 0.9)
    fine = math.sin(x * 6 - z * 5 + n * 14)
    return mix(c, rgb("#9d83e6"), (1 - smooth(0.0, 0.08, abs(fine))) * 0.5)


LAVA_SEEDS = fibonacci_points(34, 8)


def ball_lava(x, y, z, aa):
    d1 = d2 = 9.0
    for (cx, cy, cz) in LAVA_SEEDS:
        d = (x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2
        if d < d1:
            d1, d2 = d, d1
        elif d < d2:
            d2 = d
    edge = math.sqrt(d2) - math.sqrt(d1)
    n = NOISE_MARBLE.at(x * 6, y * 6, z * 6)
    rock = mix(rgb("#2b1a1d"), rgb("#4a2a26"), n)
    crack = 1 - smooth(0.02, 0.07 + aa, edge)
    hot = 1 - smooth(0.0, 0.03 + aa, edge)
    c = mix(rock, rgb("#ff5a1f"), crack)
    return mix(c, rgb("#ffd25a"), hot)


def ball_rainbow(x, y, z, aa):
    a = math.atan2(z, x) / TAU
    h = a + 0.12 * y
    c = hue(h, 0.72, 1.0)
    band = math.sin(math.acos(clamp(-y, -1, 1)) * 6)
    return mix(c, rgb("#ffffff"), (1 - smooth(0.0, 0.16, abs(band))) * 0.75)


# ---- hole rim skins: colour at (u around, v from the inner edge 0 to the outer edge 1) ----

def rim_violet(u, v, aa):
    c = mix(rgb("#5a31d6"), rgb("#8f6cff"), v)
    f = (u * 24) % 1.0
    dash = smooth(0.0, 0.04, f) * (1 - smooth(0.46, 0.5, f)) * smooth(0.3, 0.36, v) * (1 - smooth(0.64, 0.7, v))
    return mix(c, rgb("#d6c8ff"), dash)


def rim_hazard(u, v, aa):
    f = (u * 24 + v * 0.6) % 1.0
    s = smooth(0.47, 0.53, f) * (1 - smooth(0.97, 1.0, f)) + (1 - smooth(0.0, 0.03, f))
    c = mix(rgb("#ffcc1a"), rgb("#1d1b22"), s)
    border = 1 - smooth(0.08, 0.14, v) * (1 - smooth(0.86, 0.92, v))
    return mix(c, rgb("#1d1b22"), border)


def rim_neon(u, v, aa):
    h = 0.5 + 0.38 * (0.5 + 0.5 * math.sin(u * TAU * 3))
    glow = math.exp(-((v - 0.5) / 0.18) ** 2)
    c = mix(rgb("#101028"), hue(h, 0.8, 1.0), glow)
    lines = (1 - smooth(0.0, 0.06, abs(v - 0.12))) + (1 - smooth(0.0, 0.06, abs(v - 0.88)))
    return mix(c, rgb("#e6fbff"), clamp(lines) * 0.9)


def rim_candy(u, v, aa):
    f = (u * 20 - v * 0.6) % 1.0
    s = smooth(0.45, 0.55, f) * (1 - smooth(0.95, 1.0, f)) + (1 - smooth(0.0, 0.05, f))
    return mix(rgb("#ffffff"), rgb("#ff4f9a"), s)


def rim_gold(u, v, aa):
    shine = 0.5 + 0.5 * math.cos(v * math.pi * 1.6 - 0.5)
    c = mix(rgb("#b2740f"), rgb("#ffe27a"), shine)
    f = (u * 20) % 1.0
    gem = math.hypot((f - 0.5) * 3.2, (v - 0.5) * 1.0)
    gems = [rgb("#e2334d"), rgb("#2f7cf6"), rgb("#2fc47a")]
    g = gems[int(u * 20) % 3]
    c = mix(c, rgb("#6e4408"), (1 - smooth(0.26, 0.3, gem)) * 0.8)
    c = mix(c, g, 1 - smooth(0.2, 0.24, gem))
    return mix(c, rgb("#ffffff"), (1 - smooth(0.0, 0.06, math.hypot((f - 0.45) * 3.2, v - 0.58))) * 0.8)


def rim_rainbow(u, v, aa):
    c = hue(u * 2, 0.75, 1.0)
    return mix(c, rgb("#ffffff"), (1 - smooth(0.0, 0.1, abs(v - 0.5))) * 0.35)


# ---- the catalogue: index, name, price, pattern (indices unique across both lists) ----

BALL_SKINS = [
    (0, "sunny", 0, ball_sunny),
    (2, "beach", 200, ball_beach),
    (3, "checker", 300, ball_checker),
    (4, "melon", 500, ball_melon),
    (5, "candy", 800, ball_candy),
    (6, "stars", 1200, ball_stars),
    (7, "marble", 1800, ball_marble),
    (8, "lava", 2500, ball_lava),
    (9, "rainbow", 3500, ball_rainbow),
]
HOLE_SKINS = [
    (1, "violet", 0, rim_violet),
    (10, "hazard", 300, rim_hazard),
    (11, "neon", 700, rim_neon),
    (12, "candy", 1200, rim_candy),
    (13, "gold", 2000, rim_gold),
    (14, "rainbow", 3000, rim_rainbow),
]


def to_bytes(c):
    return tuple(int(round(clamp(k) * 255)) for k in c)


def ball_texture(pattern):
    w, h = BALL_SIZE
    img = Image.new("RGB", (w, h))
    px = []
    for j in range(h):
        polar = (1.0 - (j + 0.5) / h) * math.pi  # the top row at the top pole
        sp, cp = math.sin(polar), math.cos(polar)
        aa = math.pi / h * 1.5
        for i in range(w):
            around = (i + 0.5) / w * TAU
            px.append(to_bytes(pattern(sp * math.cos(around), -cp, sp * math.sin(around), aa)))
    img.putdata(px)
    return img


def rim_texture(pattern):
    w, h = RIM_SIZE
    img = Image.new("RGB", (w, h))
    px = []
    for j in range(h):
        v = 1.0 - (j + 0.5) / h  # the top row at the outer edge
        for i in range(w):
            px.append(to_bytes(pattern((i + 0.5) / w, v, 1.0 / h)))
    img.putdata(px)
    return img


def rotate(p, yaw, pitch):
    x, y, z = p
    # pitch about x, then yaw about y
    y, z = y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)
    x, z = x * math.cos(yaw) + z * math.sin(yaw), -x * math.sin(yaw) + z * math.cos(yaw)
    return x, y, z


def ball_icon(pattern):
    """The ball seen from slightly above, lit from the top left, on a soft shadow."""
    size = ICON * SS
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(shadow)
    cx, cy, r = size / 2, size * 0.47, size * 0.4
    d.ellipse([cx - r * 0.85, cy + r * 0.78, cx + r * 0.85, cy + r * 1.08], fill=(20, 14, 50, 110))
    shadow = shadow.filter(ImageFilter.GaussianBlur(size * 0.025))
    light = (-0.45, 0.6, 0.66)
    ln = math.sqrt(sum(k * k for k in light))
    light = tuple(k / ln for k in light)
    px = img.load()
    aa = 2.0 / r
    for j in range(size):
        for i in range(size):
            nx = (i + 0.5 - cx) / r
            ny = (cy - (j + 0.5)) / r
            rr = nx * nx + ny * ny
            if rr >= 1.0:
                continue
            nz = math.sqrt(1 - rr)
            p = rotate((nx, ny, nz), 0.6, -0.45)  # view space to the ball's own space
            base = pattern(p[0], p[1], p[2], aa)
            diffuse = max(0.0, nx * light[0] + ny * light[1] + nz * light[2])
            half = (light[0], light[1], light[2] + 1)
            hn = math.sqrt(sum(k * k for k in half))
            spec = max(0.0, (nx * half[0] + ny * half[1] + nz * half[2]) / hn) ** 40
            shade = 0.42 + 0.68 * diffuse
            c = tuple(clamp(base[k] * shade + spec * 0.55) for k in range(3))
            rim = 1.0 - smooth(0.0, 0.02, 1.0 - math.sqrt(rr))
            edge = 1.0 - smooth(1.0 - 2.5 / r, 1.0, math.sqrt(rr))
            c = mix(c, (0.12, 0.09, 0.25), rim * 0.5)
            px[i, j] = to_bytes(c) + (int(round(255 * edge)),)
    out = Image.alpha_composite(shadow, img)
    return out.resize((ICON, ICON), Image.LANCZOS)


def hole_icon(pattern):
    """The hole from above and a little in front: the rim's ring around a dark pit."""
    size = ICON * SS
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = img.load()
    cx, cy = size / 2, size / 2
    outer, inner = size * 0.46, size * 0.33
    squash = 0.72  # seen at an angle
    for j in range(size):
        for i in range(size):
            dx = (i + 0.5 - cx)
            dy = ((j + 0.5) - cy) / squash
            r = math.hypot(dx, dy)
            if r >= outer + 2:
                continue
            a = math.atan2(dy, dx)
            cover = 1.0 - smooth(outer - 1.5 * SS, outer, r)
            if r < inner:
                # the pit: dark, lighter toward its far wall
                depth = r / inner
                wall = smooth(0.55, 1.0, depth) * (0.5 + 0.5 * math.sin(-a))
                c = mix((0.04, 0.03, 0.1), (0.3, 0.22, 0.55), wall * 0.7)
            else:
                v = (r - inner) / (outer - inner)
                u = (a / TAU) % 1.0
                base = pattern(u, v, 1.0 / 64)
                lip = 1.25 - 0.45 * smooth(0.0, 1.0, v)
                top = 0.85 + 0.25 * (-math.sin(a))
                c = tuple(clamp(base[k] * lip * top) for k in range(3))
                c = mix(c, (0.1, 0.08, 0.2), 1 - smooth(0.0, 0.08, v))
            px[i, j] = to_bytes(c) + (int(round(255 * cover)),)
    return img.resize((ICON, ICON), Image.LANCZOS)


def glow_texture():
    """The band switched on around the enlarged hole: white, bright at its inner edge, with moving
    gaps so that its turning shows; tinted by its material."""
    w, h = 512, 32
    img = Image.new("RGBA", (w, h))
    px = []
    for j in range(h):
        v = 1.0 - (j + 0.5) / h
        fall = (0.35 + 0.65 * math.exp(-2.2 * v)) * smooth(0.0, 0.08, v) * (1 - smooth(0.7, 1.0, v))
        for i in range(w):
            f = (i + 0.5) / w * 12 % 1.0
            gap = 0.3 + 0.7 * smooth(0.0, 0.15, f) * (1 - smooth(0.55, 0.7, f))
            px.append((255, 255, 255, int(round(255 * clamp(fall * gap)))))
    img.putdata(px)
    return img


def save(img, relative, written):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    written.append(relative)


def main():
    written = []
    ball, hole = [], []
    for index, name, price, pattern in BALL_SKINS:
        save(ball_texture(pattern), f"skins/ball_{name}.png", written)
        save(ball_icon(pattern), f"ui/skins/ball_{name}.png", written)
        ball.append({"index": index, "price": price, "storeIcon": f"ui/skins/ball_{name}.png",
                     "skinTexture": f"skins/ball_{name}.png"})
    for index, name, price, pattern in HOLE_SKINS:
        save(rim_texture(pattern), f"skins/hole_{name}.png", written)
        save(hole_icon(pattern), f"ui/skins/hole_{name}.png", written)
        hole.append({"index": index, "price": price, "storeIcon": f"ui/skins/hole_{name}.png",
                     "skinTexture": f"skins/hole_{name}.png"})
    save(glow_texture(), "skins/glow.png", written)
    catalogue = {"assetType": "SkinsSettings", "defalutBallSkinIndex": BALL_SKINS[0][0],
                 "defaultHoleSkinIndex": HOLE_SKINS[0][0], "ballSkins": ball, "holeSkins": hole}
    with open(os.path.join(ROOT, "settings", "skins.json"), "w") as f:
        f.write(json.dumps(catalogue, indent=2) + "\n")
    written.append("settings/skins.json")
    for w in written:
        print("wrote", w)


if __name__ == "__main__":
    main()
