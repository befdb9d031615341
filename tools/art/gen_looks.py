#!/usr/bin/env python3
"""The levels' other looks: the meadow's ground tiles and backdrop layers recoloured.

Each look keeps the meadow's shapes (so its tiles join the same way and its layers tile the
same way) and moves its colours: the grass, the dirt and its pebbles, the sky and the far hills
each take the look's own hue, saturation and brightness. Outlines and white highlights stay.
Writes data/art/looks/LOOK/tiles/*.svg with their ground.tsj (the same tile ids), and
data/art/looks/LOOK/backdrop/*.svg; every look, the meadow too, gets a plain sky_top.svg to go above
its sky layer. generate.py runs it last; alone: python3 tools/art/gen_looks.py
"""
import colorsys
import glob
import os
import re
import shutil

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "art"))
KEEP = {"#1d2b3a", "#ffffff"}  # the outline and the highlights


def band(h):
    """Which part of the meadow a hue (0..360) belongs to."""
    if 60 <= h < 180:
        return "green"
    if 180 <= h < 260:
        return "sky"
    if h < 50 or h >= 330:
        return "earth"
    return "sun"


# Per look and part: (new hue or None to keep it, saturation factor, value factor).
LOOKS = {
    "autumn": {"green": (30, 1.7, 1.0), "earth": (18, 0.9, 0.82), "sky": (28, 0.45, 1.04), "sun": (None, 1, 1)},
    "snow": {"green": (205, 0.12, 1.22), "earth": (215, 0.22, 0.78), "sky": (205, 0.55, 1.02), "sun": (None, 0.6, 1)},
    "dusk": {"green": (172, 0.75, 0.62), "earth": (285, 0.35, 0.55), "sky": (258, 0.75, 0.5), "sun": (50, 0.5, 0.9)},
    # The last levels: ash-grey tops over dark basalt under a glowing sky.
    "ember": {"green": (8, 0.25, 0.55), "earth": (355, 0.45, 0.42), "sky": (14, 0.85, 0.95), "sun": (40, 1.2, 1)},
}


def recolour(hex_colour, look):
    c = hex_colour.lower()
    if c in KEEP:
        return c
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    if s < 0.06:  # greys and near whites: only the brightness follows the look's sky
        _, _, vf = LOOKS[look]["sky"]
        v = min(1.0, v * (vf if vf < 1 else 1))
        return "#%02x%02x%02x" % tuple(round(x * 255) for x in colorsys.hsv_to_rgb(h, s, v))
    hue, sf, vf = LOOKS[look][band(h * 360)]
    if hue is not None:
        h = hue / 360
    s, v = min(1.0, s * sf), min(1.0, v * vf)
    return "#%02x%02x%02x" % tuple(round(x * 255) for x in colorsys.hsv_to_rgb(h, s, v))


SKY_TOP = "#4fb3f5"  # the meadow sky's colour at its top edge


def write_sky_top(folder, colour):
    """Plain sky above the sky layer, 16x20 units, so a tall level shows no seam where the layer ends."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "sky_top.svg"), "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="2560" viewBox="0 0 2048 2560">'
                f'<rect x="0" y="0" width="2048" height="2560" fill="{colour}"/></svg>')


def write_look(look):
    out = os.path.join(ROOT, "looks", look)
    if os.path.isdir(out):
        shutil.rmtree(out)
    write_sky_top(os.path.join(out, "backdrop"), recolour(SKY_TOP, look))
    for folder in ("tiles", "backdrop"):
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for path in sorted(glob.glob(os.path.join(ROOT, folder, "*.svg"))):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            text = re.sub(r"#[0-9a-fA-F]{6}\b", lambda m: recolour(m.group(0), look), text)
            with open(os.path.join(out, folder, os.path.basename(path)), "w", encoding="utf-8") as f:
                f.write(text)
    # The tile set lists its images by name, next to it, so the copy points at the look's tiles.
    shutil.copy(os.path.join(ROOT, "tiles", "ground.tsj"), os.path.join(out, "tiles", "ground.tsj"))


def main():
    meadow = os.path.join(ROOT, "looks", "meadow")
    if os.path.isdir(meadow):
        shutil.rmtree(meadow)
    write_sky_top(os.path.join(meadow, "backdrop"), SKY_TOP)  # the meadow's own layers stay in backdrop/
    for look in LOOKS:
        write_look(look)
    print(f"gen_looks: wrote {', '.join(LOOKS)} under {os.path.join(ROOT, 'looks')}")


if __name__ == "__main__":
    main()
