"""Decorations for the levels' decoration tile layers: plants, rocks, signs, a fence.

Each stands on the bottom edge of its picture (Tiled draws a tile from the cell's
bottom-left corner), so it can be painted onto the cell above the ground.
decor.tsj lists them as a Tiled tile set whose tiles are never solid.
"""
import json
import math
import os

from gen_level import sparkle
from svglib import OUTLINE, ROOT, SW, Svg, darken, highlight, lighten, n, poly_d, rounded_poly_d, save, shade, \
    stroke

LEAF = "#4fbf55"
NOTES = {}


def put(s, name, note):
    save(s, "decor/" + name, (0.5, 1.0), note)
    NOTES[name] = (s.w, s.h)


def bush(name, w, h, base=LEAF, berries=False):
    s = Svg(w, h)
    blobs = [(0.22, 0.62, 0.24), (0.5, 0.45, 0.32), (0.78, 0.62, 0.24), (0.36, 0.72, 0.22), (0.64, 0.72, 0.22)]
    # keep every blob inside the picture: radius from the width, centre low enough for the top
    placed = []
    for (fx, fy, fr) in blobs:
        r = fr * w * 0.8
        placed.append((fx * w, max(fy * h + 4, r + 4), r))
    for (x, y, r) in placed:
        s.add("circle", cx=x, cy=y, r=r + SW / 2, fill=OUTLINE)
    for (x, y, r0) in placed:
        r = r0 - SW / 2
        s.add("circle", cx=x, cy=y, r=r, fill=s.radial(x - r * 0.35, y - r * 0.4, r * 1.5,
                                                                      [(0, lighten(base, 0.4)), (0.6, base),
                                                                       (1, darken(base, 0.2))]))
    highlight(s, w * 0.4, h * 0.3, w * 0.1, h * 0.05)
    if berries:
        for (fx, fy) in ((0.3, 0.55), (0.55, 0.4), (0.7, 0.62), (0.45, 0.7)):
            s.add("circle", cx=fx * w, cy=fy * h, r=6, fill="#ff4d6d", **stroke(2))
    put(s, name, "bush" + (" with berries" if berries else ""))


def flower(name, petal, stem_h=70):
    w, h = 64, stem_h + 40
    s = Svg(w, h)
    cx, top = 32, 30
    s.add("path", d=f"M{cx} {h} Q{cx - 6} {(h + top) / 2} {cx} {top}", fill="none", **stroke(SW * 3))
    s.add("path", d=f"M{cx} {h} Q{cx - 6} {(h + top) / 2} {cx} {top}", fill="none", **stroke(SW * 1.6, LEAF))
    s.add("path", d=f"M{cx - 2} {h - 22} Q{cx - 24} {h - 34} {cx - 26} {h - 20} Q{cx - 12} {h - 14} {cx - 2} {h - 22} Z",
          fill=LEAF, **stroke())
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.add("circle", cx=cx + math.cos(a) * 13, cy=top + math.sin(a) * 13, r=10,
              fill=shade(s, petal, cx - 23, top - 23, 46, 46), **stroke())
    s.add("circle", cx=cx, cy=top, r=8, fill="#ffd166", **stroke())
    put(s, name, "flower")


def rock(name, w, h):
    s = Svg(w, h)
    pts = [(4, h - 2), (w * 0.12, h * 0.45), (w * 0.38, h * 0.12), (w * 0.7, h * 0.18), (w * 0.92, h * 0.5),
           (w - 4, h - 2)]
    s.add("path", d=rounded_poly_d(pts, 14), fill=shade(s, "#a4b0be", 0, 0, w, h), **stroke())
    s.add("path", d=f"M{n(w * 0.45)} {n(h * 0.3)} L{n(w * 0.55)} {n(h * 0.55)} L{n(w * 0.7)} {n(h * 0.6)}",
          fill="none", **stroke(2.5, darken("#a4b0be", 0.35)))
    highlight(s, w * 0.35, h * 0.3, w * 0.12, h * 0.07)
    put(s, name, "rock")


def grass_tuft():
    w, h = 96, 48
    s = Svg(w, h)
    for k, (x, ht, lean) in enumerate(((14, 30, -8), (28, 42, -4), (44, 36, 2), (58, 44, 6), (74, 32, 9), (86, 24, 12))):
        d = f"M{x - 6} {h} Q{x - 2} {h - ht * 0.6} {x + lean} {h - ht} Q{x + 2} {h - ht * 0.5} {x + 6} {h} Z"
        s.add("path", d=d, fill=s.linear(0, h - ht, 0, h, [(0, lighten(LEAF, 0.4)), (1, darken(LEAF, 0.2))]),
              **stroke(2.5))
    put(s, "grass_tuft", "grass tuft")


def sign_arrow():
    w, h = 128, 144
    s = Svg(w, h)
    s.add("rect", x=56, y=60, width=16, height=h - 62, rx=4, fill=s.linear(56, 0, 72, 0, [(0, "#c98b4a"), (1, "#8a5a2b")]),
          **stroke())
    d = rounded_poly_d([(10, 18), (92, 18), (120, 46), (92, 74), (10, 74)], 8)
    s.add("path", d=d, fill=shade(s, "#d9a066", 10, 18, 110, 56), **stroke())
    for y in (36, 56):
        s.add("line", x1=20, y1=y, x2=90, y2=y, stroke="#a0683a", stroke_width=3, stroke_linecap="round")
    s.add("path", d="M40 46 L72 46 M62 36 L74 46 L62 56", fill="none", **stroke(6, "#ffffff"))
    highlight(s, 34, 26, 14, 4, rot=0)
    put(s, "sign_arrow", "wooden sign pointing right (flip the tile to point left)")


def fence():
    w, h = 128, 96
    s = Svg(w, h)
    for y in (40, 68):
        s.add("rect", x=-4, y=y, width=w + 8, height=12, fill=s.linear(0, y, 0, y + 12, [(0, "#e0ac6e"), (1, "#a0683a")]),
              **stroke())
    for x in (20, 64, 108):
        s.add("path", d=f"M{x - 10} {h} L{x - 10} 22 L{x} 10 L{x + 10} 22 L{x + 10} {h} Z",
              fill=s.linear(x - 10, 0, x + 10, 0, [(0, "#e8b97a"), (1, "#b07a43")]), **stroke())
    put(s, "fence", "wooden fence piece; repeats side by side")


def mushrooms():
    w, h = 96, 72
    s = Svg(w, h)
    for (x, sz, cap) in ((30, 1.0, "#ff6b6b"), (64, 0.7, "#ff9f43")):
        stem_h = 30 * sz
        s.add("rect", x=x - 7 * sz, y=h - stem_h, width=14 * sz, height=stem_h, rx=5, fill="#fff1d6", **stroke())
        d = f"M{n(x - 24 * sz)} {n(h - stem_h + 2)} Q{n(x - 24 * sz)} {n(h - stem_h - 30 * sz)} {n(x)} {n(h - stem_h - 30 * sz)} " \
            f"Q{n(x + 24 * sz)} {n(h - stem_h - 30 * sz)} {n(x + 24 * sz)} {n(h - stem_h + 2)} Z"
        s.add("path", d=d, fill=shade(s, cap, x - 24 * sz, h - stem_h - 30 * sz, 48 * sz, 32 * sz), **stroke())
        for (dx, dy) in ((-10, -16), (6, -22), (12, -10)):
            s.add("circle", cx=x + dx * sz, cy=h - stem_h + dy * sz, r=4 * sz, fill="#ffffff")
    put(s, "mushrooms", "harmless toadstools (decoration only)")


def crystal():
    w, h = 80, 96
    s = Svg(w, h)
    for (x, ht, wd, c) in ((28, 70, 22, "#a29bfe"), (52, 52, 18, "#74b9ff"), (40, 84, 24, "#c7b8ff")):
        pts = [(x - wd / 2, h - 2), (x - wd / 2, h - ht * 0.75), (x, h - ht), (x + wd / 2, h - ht * 0.75), (x + wd / 2, h - 2)]
        s.add("path", d=poly_d(pts), fill=s.linear(x - wd / 2, 0, x + wd / 2, 0, [(0, lighten(c, 0.45)), (1, darken(c, 0.2))]),
              **stroke())
    sparkle(s, 62, 24, 8)
    put(s, "crystals", "crystal cluster (secret areas, caves)")


def tileset():
    """decor.tsj: every decoration as a tile that is never solid, for decoration tile layers.
    Maps store tile ids, so new decorations are only appended to ORDER."""
    tiles = []
    for i, name in enumerate(ORDER):
        w, h = NOTES[name]
        tiles.append({"id": i, "image": name + ".svg", "imageheight": h, "imagewidth": w,
                      "properties": [{"name": "solid", "type": "bool", "value": False}]})
    ts = {"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
          "name": "decor", "spacing": 0, "tilecount": len(ORDER), "tiledversion": "1.10.2", "tileheight": 128,
          "tilewidth": 128, "type": "tileset", "version": "1.10"}
    with open(os.path.join(ROOT, "decor", "decor.tsj"), "w", encoding="utf-8") as f:
        f.write("{" + ",\n ".join(f"{json.dumps(k)}: {json.dumps(v)}" for k, v in ts.items()))
        f.write(',\n "tiles": [\n  ' + ",\n  ".join(json.dumps(t) for t in tiles) + "\n ]\n}\n")


ORDER = ["bush_small", "bush_big", "bush_berries", "flower_pink", "flower_yellow", "flower_blue", "rock_small",
         "rock_big", "grass_tuft", "sign_arrow", "fence", "mushrooms", "crystals"]


def main():
    bush("bush_small", 128, 80)
    bush("bush_big", 256, 144)
    bush("bush_berries", 160, 104, berries=True)
    flower("flower_pink", "#ff7ab8")
    flower("flower_yellow", "#ffd23f", 56)
    flower("flower_blue", "#74b9ff", 84)
    rock("rock_small", 96, 56)
    rock("rock_big", 192, 112)
    grass_tuft()
    sign_arrow()
    fence()
    mushrooms()
    crystal()
    tileset()


if __name__ == "__main__":
    main()
