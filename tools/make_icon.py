#!/usr/bin/env python3
"""Draws the application icon: a bright ball rolling on a road towards a dark hole, on a rounded square.

Writes <out>/<N>x<N>/apps/<name>.png for every size (the hicolor theme's layout). Every size is drawn
once large and scaled down, so the small ones stay smooth and all of them show the same picture.
"""
import argparse
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter

MASTER = 1024


def vertical_gradient(size, top, bottom):
    column = Image.new("RGB", (1, 256))
    for y in range(256):
        t = y / 255
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((size, size), Image.BICUBIC)


def radial(size, box, inner, outer):
    """An ellipse in `box` shaded from `inner` at its centre to `outer` at its edge, on transparent."""
    left, top, right, bottom = (round(v) for v in box)
    w, h = right - left, bottom - top
    ramp = Image.radial_gradient("L").resize((w, h), Image.BICUBIC)  # 0 at the centre, 255 at the edge
    shade = Image.composite(Image.new("RGB", (w, h), outer), Image.new("RGB", (w, h), inner), ramp)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).ellipse((0, 0, w - 1, h - 1), fill=255)
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    layer.paste(shade, (left, top), mask)
    return layer


def soft_ellipse(size, box, colour, alpha, blur):
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).ellipse(box, fill=alpha)
    mask = mask.filter(ImageFilter.GaussianBlur(blur))
    layer = Image.new("RGBA", (size, size), colour + (0,))
    layer.putalpha(mask)
    return layer


def draw_scene():
    """The picture, filling the whole square."""
    s = MASTER
    scene = vertical_gradient(s, (64, 178, 255), (112, 76, 230)).convert("RGBA")
    draw = ImageDraw.Draw(scene)

    # The road, in perspective from the bottom edge to the horizon, with darker kerbs.
    horizon, near = 0.20 * s, s
    road = [(0.5 * s - 0.07 * s, horizon), (0.5 * s + 0.07 * s, horizon),
            (0.5 * s + 0.46 * s, near), (0.5 * s - 0.46 * s, near)]
    kerb = [(x + (8 if x > 0.5 * s else -8), y) for x, y in road]
    draw.polygon(kerb, fill=(54, 44, 120))
    draw.polygon(road, fill=(236, 240, 248))
    # A far strip of haze so the road fades into the sky.
    haze = vertical_gradient(s, (64, 178, 255), (64, 178, 255)).convert("RGBA")
    fade = Image.new("L", (1, 256))
    for y in range(256):
        t = y / 255 * s
        fade.putpixel((0, y), max(0, min(255, round(255 * (1 - (t - horizon) / (0.18 * s))))) if t > horizon else 255)
    haze.putalpha(fade.resize((s, s), Image.BICUBIC))
    road_mask = Image.new("L", (s, s), 0)
    ImageDraw.Draw(road_mask).polygon(kerb, fill=255)
    haze.putalpha(ImageChops.multiply(haze.getchannel("A"), road_mask))
    scene.alpha_composite(haze)

    # The hole near the viewer: a dark pit with a thin lit rim.
    hole = (0.27 * s, 0.66 * s, 0.73 * s, 0.84 * s)
    scene.alpha_composite(soft_ellipse(s, (hole[0] - 6, hole[1] - 4, hole[2] + 6, hole[3] + 10), (0, 0, 0), 90, 10))
    draw = ImageDraw.Draw(scene)
    draw.ellipse(hole, fill=(96, 104, 128))
    inner = (hole[0] + 12, hole[1] + 16, hole[2] - 12, hole[3] - 4)
    scene.alpha_composite(radial(s, inner, (6, 6, 14), (30, 30, 48)))

    # The ball, further up the road, with its shadow, shading and a highlight.
    cx, cy, r = 0.5 * s, 0.42 * s, 0.135 * s
    scene.alpha_composite(soft_ellipse(s, (cx - 0.9 * r, cy + 0.7 * r, cx + 0.9 * r, cy + 1.15 * r), (20, 16, 60), 120, 14))
    scene.alpha_composite(radial(s, (cx - r, cy - r, cx + r, cy + r), (255, 222, 90), (240, 110, 30)))
    hx, hy, hr = cx - 0.38 * r, cy - 0.42 * r, 0.32 * r
    scene.alpha_composite(soft_ellipse(s, (hx - hr, hy - hr * 0.8, hx + hr, hy + hr * 0.8), (255, 255, 240), 230, 10))

    return scene


def draw_master():
    """The picture on a rounded square with a transparent margin."""
    s = MASTER
    margin, radius = 0.06 * s, 0.2 * s
    tile_mask = Image.new("L", (s, s), 0)
    ImageDraw.Draw(tile_mask).rounded_rectangle([margin, margin, s - margin, s - margin], radius=radius, fill=255)
    icon = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    icon.paste(draw_scene(), (0, 0), tile_mask)
    return icon


def draw_maskable():
    """For a launcher that cuts its own shape: opaque to the edges, the ball and the hole inside the
    central circle of 80 % that every such shape keeps. The sky's gradient goes on outwards and the
    road's last row on downwards."""
    s = MASTER
    inner = round(0.84 * s)
    offset = (s - inner) // 2
    top, bottom = (64, 178, 255), (112, 76, 230)

    def sky_at(t):
        return tuple(max(0, min(255, round(a + (b - a) * t))) for a, b in zip(top, bottom))

    icon = vertical_gradient(s, sky_at(-offset / inner), sky_at((s - offset) / inner)).convert("RGBA")
    scene = draw_scene().resize((inner, inner), Image.LANCZOS)
    below = s - offset - inner
    icon.alpha_composite(scene.crop((0, inner - 1, inner, inner)).resize((inner, below)), (offset, offset + inner))
    icon.alpha_composite(scene, (offset, offset))
    return icon


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the icon theme folder to write into")
    parser.add_argument("--name", required=True, help="the icon's name (the application id)")
    parser.add_argument("--sizes", type=int, nargs="+", required=True)
    parser.add_argument("--maskable", action="store_true",
                        help="draw the full-bleed form a launcher masks, as <name>-maskable.png")
    args = parser.parse_args()
    master = draw_maskable() if args.maskable else draw_master()
    file_name = args.name + ("-maskable" if args.maskable else "") + ".png"
    for n in args.sizes:
        folder = os.path.join(args.out, f"{n}x{n}", "apps")
        os.makedirs(folder, exist_ok=True)
        master.resize((n, n), Image.LANCZOS).save(os.path.join(folder, file_name), optimize=True)


if __name__ == "__main__":
    main()
