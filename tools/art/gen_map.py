#!/usr/bin/env python3
"""The level map: its landscape, its buttons and the scene that places them.

Writes data/art/map/*.svg and data/scenes/DashboardScene.json from one layout,
so the winding path drawn into the landscape runs exactly through the level
buttons. Edit the tables here and run: python3 tools/art/gen_map.py

Sizes are canvas pixels of the 1920x1080 reference layout (like the HUD art).
The landscape is cut into 1920-wide panels drawn in one shared coordinate
system, so neighbouring panels meet without seams.
"""
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gen_hud import button_base, ui_stroke, up_d  # noqa: E402
from svglib import OUTLINE, Svg, darken, highlight, lighten, mix, n, poly_d, rounded_poly_d, shade, \
    star_points, stroke  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "data", "art", "map")
SCENE = os.path.join(ROOT, "data", "scenes", "DashboardScene.json")

H = 1080
PANEL = 1920
PANELS = 6
W = PANEL * PANELS
LEVELS = 36
# bonus level number -> (regular level it follows, seconds to play)
BONUS = {1: (2, 60), 2: (6, 60), 3: (12, 75), 4: (18, 75), 5: (24, 90), 6: (30, 90)}
# The rivers cross the path half way between these stops and their next, clear of every button.
RIVER_GAPS = (9, 27)
MAP_CANVAS = "Map Canvas"  # the scrolling landscape; the bar and the dialogs live on "Canvas" over it

# ---------------------------------------------------------------- layout


def stops():
    """The buttons along the path, left to right: ("level", n) and ("bonus", n)."""
    after = {prev: b for b, (prev, _) in BONUS.items()}
    out = []
    for lv in range(1, LEVELS + 1):
        out.append(("level", lv))
        if lv in after:
            out.append(("bonus", after[lv]))
    return out


def path_y(x):
    """Height of the path above the map's bottom at x (y up)."""
    return 430 + 170 * math.sin(x / 610.0) + 60 * math.sin(x / 233.0 + 1.3)


def stop_positions():
    items = stops()
    margin = 330
    step = (W - 2 * margin) / (len(items) - 1)
    return [(kind, num, margin + i * step, path_y(margin + i * step)) for i, (kind, num) in enumerate(items)]


# ---------------------------------------------------------------- landscape

SKY_TOP, SKY_BOTTOM = "#5cb8f0", "#d8f1ff"
FAR_HILL, NEAR_HILL, MEADOW = "#9fd68a", "#6cc257", "#58b04a"
WATER = "#4fb3e8"
SAND = "#f3d28b"


def sy(y):
    return H - y


def band(x0, x1, f, bottom, steps):
    pts = [(x0 + (x1 - x0) * i / steps, f(x0 + (x1 - x0) * i / steps)) for i in range(steps + 1)]
    d = f"M{n(x0)} {n(bottom)} L" + " L".join(f"{n(x)} {n(y)}" for x, y in pts) + f" L{n(x1)} {n(bottom)} Z"
    return d


def far_hills_top(x):
    return sy(700 + 60 * math.sin(x / 380.0 + 0.5) + 40 * math.sin(x / 157.0))


def near_hills_top(x):
    return sy(610 + 70 * math.sin(x / 520.0 + 2.0) + 30 * math.sin(x / 190.0 + 0.7))


def cloud(s, x, y, k):
    parts = [(-60, 10, 46), (0, -14, 60), (64, 6, 44), (30, 22, 40), (-28, 24, 38)]
    with s.g(transform=f"translate({n(x)} {n(y)}) scale({n(k)})"):
        for (dx, dy, r) in parts:
            s.add("circle", cx=dx, cy=dy, r=r + 4, fill=OUTLINE, fill_opacity=0.18)
        for (dx, dy, r) in parts:
            s.add("circle", cx=dx, cy=dy, r=r, fill=s.radial(dx - r * 0.3, dy - r * 0.5, r * 1.4,
                                                              [(0, "#ffffff"), (1, "#e3f1fc")]))


def round_tree(s, x, base, h, crown):
    tw = 18 + h * 0.05
    s.add("path", d=f"M{n(x - tw / 2)} {n(base)} L{n(x - tw * 0.32)} {n(base - h)} L{n(x + tw * 0.32)} {n(base - h)} "
                    f"L{n(x + tw / 2)} {n(base)} Z",
          fill=s.linear(x - tw, 0, x + tw, 0, [(0, "#a77a4f"), (1, "#6b4526")]), **stroke())
    blobs = [(0, -h - crown * 0.3, crown), (-crown * 0.68, -h + crown * 0.15, crown * 0.7),
             (crown * 0.7, -h + crown * 0.2, crown * 0.68), (crown * 0.1, -h - crown * 0.95, crown * 0.58)]
    for (dx, dy, r) in blobs:
        s.add("circle", cx=x + dx, cy=base + dy, r=r, fill=OUTLINE)
    for (dx, dy, r) in blobs:
        s.add("circle", cx=x + dx, cy=base + dy, r=r - 3,
              fill=s.radial(x + dx - r * 0.35, base + dy - r * 0.45, r * 1.3,
                            [(0, "#9be882"), (0.55, "#52b85a"), (1, "#338240")]))
    highlight(s, x - crown * 0.35, base - h - crown * 0.8, crown * 0.25, crown * 0.14, opacity=0.55)


def pine(s, x, base, h):
    w = h * 0.5
    s.add("rect", x=x - 8, y=base - 24, width=16, height=26, rx=4, fill="#7b5232", **stroke())
    for i, (yy, ww) in enumerate([(0.0, 1.0), (0.3, 0.8), (0.58, 0.58)]):
        top = base - 20 - h * (yy + 0.45)
        bot = base - 20 - h * yy
        pts = [(x, top), (x + w * ww / 2, bot), (x - w * ww / 2, bot)]
        s.add("path", d=rounded_poly_d(pts, 10), fill=shade(s, "#3f9e57", x - w / 2, top, w, bot - top), **stroke())
    highlight(s, x - w * 0.12, base - h * 0.9, w * 0.08, h * 0.05, opacity=0.5)


def bush(s, x, base, r):
    for dx, rr in ((-r * 0.8, r * 0.7), (r * 0.8, r * 0.75), (0, r)):
        s.add("circle", cx=x + dx, cy=base - rr * 0.7, r=rr, fill=shade(s, "#5fc15a", x + dx - rr, base - rr * 1.7,
                                                                          2 * rr, 2 * rr), **stroke())


def flower(s, x, y, col):
    for k in range(5):
        a = k * 2 * math.pi / 5
        s.add("circle", cx=x + 7 * math.cos(a), cy=y + 7 * math.sin(a), r=5.5, fill=col, **stroke(2))
    s.add("circle", cx=x, cy=y, r=4.5, fill="#ffd447", **stroke(2))


def rock(s, x, base, w):
    h = w * 0.55
    s.add("path", d=rounded_poly_d([(x - w / 2, base), (x - w * 0.4, base - h * 0.7), (x - w * 0.05, base - h),
                                    (x + w * 0.4, base - h * 0.75), (x + w / 2, base)], w * 0.15),
          fill=shade(s, "#aab4bf", x - w / 2, base - h, w, h), **stroke())


def river_x(cx, y):
    """The river's centre line: from the hills down to the bottom edge, meandering."""
    t = (sy(0) - y) / H
    return cx + 120 * math.sin(y / 140.0) * (0.4 + t) - (y - 540) * 0.35


def river_crossings():
    """(cx, x) per river: the river's own centre parameter and where it crosses the path."""
    xs = [x for _, _, x, _ in stop_positions()]
    out = []
    for g in RIVER_GAPS:
        x = (xs[g] + xs[g + 1]) / 2
        # river_x is cx plus a shift that depends on the height only
        out.append((x - river_x(0, sy(path_y(x))), x))
    return out


def river(s, cx):
    top = near_hills_top(cx) + 20
    ys = [top + (H + 40 - top) * i / 40 for i in range(41)]

    # it springs from the hills as a thin line and widens as it comes down (no flat cut at its top)
    def width(y):
        return 4 + 146 * ((y - top) / (H - top)) ** 0.75
    left = [(river_x(cx, y) - width(y), y) for y in ys]
    right = [(river_x(cx, y) + width(y), y) for y in reversed(ys)]
    d = poly_d(left + right)
    s.add("path", d=d, fill=s.linear(0, top, 0, H, [(0, lighten(WATER, 0.35)), (1, darken(WATER, 0.1))]),
          **stroke())
    for i in range(6):
        y = top + 60 + i * (H - top - 60) / 6
        x = river_x(cx, y)
        s.add("path", d=f"M{n(x - width(y) * 0.4)} {n(y)} Q{n(x)} {n(y - 8)} {n(x + width(y) * 0.3)} {n(y)}",
              fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.55, stroke_linecap="round")


def bridge(s, x, y, length=230):
    """Planks across a river where the path meets it (y in SVG space)."""
    x0 = x - length / 2
    s.add("rect", x=x0, y=y - 38, width=length, height=76, rx=16, fill="#b57d45", **stroke())
    for i in range(1, 9):
        xx = x0 + i * length / 9
        s.add("line", x1=xx, y1=y - 34, x2=xx, y2=y + 34, stroke="#7a4f28", stroke_width=3)
    for yy in (y - 44, y + 38):
        s.add("rect", x=x0 - 6, y=yy, width=length + 12, height=10, rx=5, fill="#8a5a2e", **stroke(2))


RIVERS = [cx for cx, _ in river_crossings()]


def path_points(step=24):
    return [(x, sy(path_y(x))) for x in range(-40, W + 41, step)]


def winding_path(s):
    pts = path_points()
    d = poly_d(pts, closed=False)
    s.add("path", d=d, fill="none", stroke=OUTLINE, stroke_width=78, stroke_linecap="round", stroke_linejoin="round")
    s.add("path", d=d, fill="none", stroke=SAND, stroke_width=72, stroke_linecap="round", stroke_linejoin="round")
    s.add("path", d=d, fill="none", stroke="#fbe6b4", stroke_width=26, stroke_linecap="round",
          stroke_linejoin="round", stroke_opacity=0.7)
    s.add("path", d=d, fill="none", stroke="#d9ae62", stroke_width=5, stroke_dasharray="14 30",
          stroke_linecap="round")


def landscape_items(rnd):
    """Trees, bushes, rocks and flowers over the meadow, clear of the path and the rivers."""
    items = []
    x = 40.0
    while x < W:
        x += rnd.uniform(45, 110)
        for _ in range(2):
            top = (H - near_hills_top(x)) - 25
            y = rnd.uniform(40, top)
            # things below the path grow up towards it: keep their crowns off it
            clearance = 120 if y > path_y(x) else 215
            if abs(y - path_y(x)) < clearance or any(abs(river_x(r, sy(y)) - x) < 60 + 150 * (1 - y / H) for r in RIVERS):
                continue
            far = y > top - 120
            kind = rnd.choice(["tree", "pine", "tree"] if far else
                              ["tree", "pine", "bush", "bush", "rock", "flowers", "flowers"])
            items.append((y, kind, x + rnd.uniform(-20, 20), rnd.random()))
    # beyond both ends, for the landscape that shows when the map is dragged past them
    ernd = random.Random(11)
    for lo, hi in ((-PANEL, 0.0), (float(W), float(W + PANEL))):
        x = lo
        while x < hi:
            x += ernd.uniform(60, 140)
            top = (H - near_hills_top(x)) - 25
            y = ernd.uniform(40, top)
            if abs(y - path_y(x)) < 215 and -60 < x < W + 60:
                continue
            items.append((y, ernd.choice(["tree", "pine", "bush", "rock", "flowers"]), x, ernd.random()))
    items.sort(key=lambda it: -it[0])  # far ones first
    return items


def panel(i):
    x0 = i * PANEL
    s = Svg(PANEL, H)
    rnd = random.Random(7)
    with s.g(transform=f"translate({-x0} 0)"):
        s.add("rect", x=x0 - 2, y=-2, width=PANEL + 4, height=H + 4,
              fill=s.linear(0, 0, 0, 620, [(0, SKY_TOP), (1, SKY_BOTTOM)]))
        if i == 0:
            s.add("circle", cx=760, cy=160, r=95, fill="#ffe98a", fill_opacity=0.5)
            s.add("circle", cx=760, cy=160, r=70, fill=shade(s, "#ffd84a", 690, 90, 140, 140), **stroke())
        # clouds: one shared, deterministic sky
        crnd = random.Random(3)
        cx = -200.0
        while cx < W + 200:
            cx += crnd.uniform(380, 640)
            cy = crnd.uniform(70, 260)
            k = crnd.uniform(0.6, 1.15)
            if x0 - 250 < cx < x0 + PANEL + 250:
                cloud(s, cx, cy, k)
        lo, hi = x0 - 10, x0 + PANEL + 10
        s.add("path", d=band(lo, hi, far_hills_top, H + 5, 160), fill=s.linear(0, 300, 0, 700, [
            (0, lighten(FAR_HILL, 0.25)), (1, FAR_HILL)]), **stroke())
        s.add("path", d=band(lo, hi, near_hills_top, H + 5, 160), fill=s.linear(0, 380, 0, H, [
            (0, lighten(NEAR_HILL, 0.2)), (0.6, MEADOW), (1, darken(MEADOW, 0.12))]), **stroke())
        for rx in RIVERS:
            if x0 - 500 < rx < x0 + PANEL + 500:
                river(s, rx)
        items = landscape_items(rnd)
        for (y, kind, x, r) in items:
            if not (x0 - 220 < x < x0 + PANEL + 220):
                continue
            base = sy(y)
            if kind == "tree":
                round_tree(s, x, base, 70 + r * 40, 48 + r * 22)
            elif kind == "pine":
                pine(s, x, base, 130 + r * 50)
            elif kind == "bush":
                bush(s, x, base, 26 + r * 12)
            elif kind == "rock":
                rock(s, x, base, 50 + r * 30)
            else:
                for k in range(3):
                    flower(s, x + k * 22 - 22, base - (k % 2) * 14,
                           ["#ff7aa8", "#ffffff", "#b48cff", "#ff9e4a"][int(r * 4) % 4])
        winding_path(s)
        for _, bx in river_crossings():
            if x0 - 300 < bx < x0 + PANEL + 300:
                bridge(s, bx, sy(path_y(bx)))
    return s


# ---------------------------------------------------------------- buttons

def disc(s, c, r, base):
    s.add("circle", cx=c, cy=c + 6, r=r, fill=darken(base, 0.45), **ui_stroke())
    s.add("circle", cx=c, cy=c, r=r, fill=s.radial(c - r * 0.35, c - r * 0.45, r * 1.7,
                                                    [(0, lighten(base, 0.45)), (0.5, base), (1, darken(base, 0.25))]),
          **ui_stroke())
    s.add("circle", cx=c, cy=c, r=r - 11, fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.35)
    highlight(s, c - r * 0.42, c - r * 0.5, r * 0.3, r * 0.15, opacity=0.8)


def padlock(s, cx, cy, k, body="#d6dde6"):
    s.add("path", d=f"M{n(cx - 14 * k)} {n(cy)} L{n(cx - 14 * k)} {n(cy - 10 * k)} A{n(14 * k)} {n(14 * k)} 0 0 1 "
                    f"{n(cx + 14 * k)} {n(cy - 10 * k)} L{n(cx + 14 * k)} {n(cy)}", fill="none", **ui_stroke(7 * k))
    s.add("path", d=f"M{n(cx - 14 * k)} {n(cy)} L{n(cx - 14 * k)} {n(cy - 10 * k)} A{n(14 * k)} {n(14 * k)} 0 0 1 "
                    f"{n(cx + 14 * k)} {n(cy - 10 * k)} L{n(cx + 14 * k)} {n(cy)}", fill="none", stroke="#9aa6b4",
          stroke_width=3 * k, stroke_linecap="round")
    s.add("rect", x=cx - 22 * k, y=cy - 2 * k, width=44 * k, height=34 * k, rx=8 * k,
          fill=shade(s, body, cx - 22 * k, cy, 44 * k, 34 * k), **ui_stroke())
    s.add("circle", cx=cx, cy=cy + 12 * k, r=5 * k, fill=OUTLINE)
    s.add("rect", x=cx - 2.5 * k, y=cy + 13 * k, width=5 * k, height=10 * k, rx=2 * k, fill=OUTLINE)


def level_button(state):
    size = 150
    s = Svg(size, size + 8)
    c, r = size / 2, size / 2 - 6
    if state == "closed":
        disc(s, c, r, "#8896a8")
        padlock(s, c, c - 6, 1.25)
    elif state == "passed":
        disc(s, c, r, "#4fc25a")
    else:
        # the level to play next carries no number: its play sign says "start here"
        s.add("circle", cx=c, cy=c, r=r, fill="#ffffff", fill_opacity=0.0)
        disc(s, c, r, "#ff9a2e")
        tri = [(c - r * 0.28, c - r * 0.42), (c + r * 0.45, c), (c - r * 0.28, c + r * 0.42)]
        s.add("path", d=rounded_poly_d(tri, 8), fill="#ffffff", **ui_stroke())
    return s


def stars_picture(k):
    s = Svg(168, 70)
    for i, (x, y, rot) in enumerate([(32, 42, -12), (84, 30, 0), (136, 42, 12)]):
        pts = star_points(x, y, 27, 12, rot=-90 + rot)
        d = rounded_poly_d(pts, 4)
        if i < k:
            s.add("path", d=d, fill=shade(s, "#ffc83d", x - 27, y - 27, 54, 54), **ui_stroke(4))
            highlight(s, x - 7, y - 8, 6, 3.5)
        else:
            s.add("path", d=d, fill="#3b4a5c", fill_opacity=0.75, **ui_stroke(4))
    return s


def stopwatch(s, cx, cy, r, face="#ffffff", hand=OUTLINE):
    s.add("rect", x=cx - r * 0.22, y=cy - r * 1.42, width=r * 0.44, height=r * 0.36, rx=4, fill="#ffd447",
          **ui_stroke(4))
    s.add("circle", cx=cx, cy=cy, r=r, fill=face, **ui_stroke())
    for k in range(12):
        a = k * math.pi / 6
        s.add("line", x1=cx + r * 0.72 * math.cos(a), y1=cy + r * 0.72 * math.sin(a), x2=cx + r * 0.84 * math.cos(a),
              y2=cy + r * 0.84 * math.sin(a), stroke=hand, stroke_width=3, stroke_linecap="round")
    s.add("line", x1=cx, y1=cy, x2=cx, y2=cy - r * 0.6, stroke=hand, stroke_width=6, stroke_linecap="round")
    s.add("line", x1=cx, y1=cy, x2=cx + r * 0.4, y2=cy + r * 0.1, stroke=hand, stroke_width=6, stroke_linecap="round")
    s.add("circle", cx=cx, cy=cy, r=6, fill=hand)


def bonus_button(state):
    size = 150
    s = Svg(size, size + 8)
    c = size / 2
    pts = star_points(c, c + 4, 72, 52, k=8, rot=-90)
    base = {"closed": "#8896a8", "open": "#b45cff", "passed": "#ffc83d"}[state]
    s.add("path", d=rounded_poly_d([(x, y + 6) for x, y in pts], 10), fill=darken(base, 0.45), **ui_stroke())
    s.add("path", d=rounded_poly_d(pts, 10), fill=shade(s, base, 0, 0, size, size), **ui_stroke())
    highlight(s, c - 26, c - 30, 18, 9, opacity=0.8)
    if state == "closed":
        stopwatch(s, c, c + 6, 32, face="#c9d1db")
        padlock(s, c + 30, c + 26, 0.75)
    elif state == "open":
        stopwatch(s, c, c + 6, 36)
    else:
        stopwatch(s, c, c + 6, 32, face="#fff6cf")
        s.add("path", d=f"M{n(c + 8)} {n(c + 30)} L{n(c + 24)} {n(c + 46)} L{n(c + 54)} {n(c + 12)}", fill="none",
              stroke=OUTLINE, stroke_width=15, stroke_linecap="round", stroke_linejoin="round")
        s.add("path", d=f"M{n(c + 8)} {n(c + 30)} L{n(c + 24)} {n(c + 46)} L{n(c + 54)} {n(c + 12)}", fill="none",
              stroke="#5fd36a", stroke_width=8, stroke_linecap="round", stroke_linejoin="round")
    return s


def egg():
    s = Svg(112, 136)
    d = "M56 8 C86 8 104 58 104 84 C104 112 82 128 56 128 C30 128 8 112 8 84 C8 58 26 8 56 8 Z"
    s.add("path", d=d, fill=shade(s, "#fff3d6", 8, 8, 96, 120), **ui_stroke())
    for (x, y, r, col) in [(40, 52, 9, "#7fd0ff"), (70, 74, 12, "#ff9ec4"), (38, 96, 8, "#a8e27a"),
                           (72, 108, 7, "#7fd0ff"), (60, 40, 6, "#ffd45a")]:
        s.add("circle", cx=x, cy=y, r=r, fill=col, **ui_stroke(3))
    highlight(s, 38, 36, 12, 7)
    return s


def round_icon_button(base, draw_icon, size=128):
    s = Svg(size, size + 6)
    c, r = button_base(s, size, base)
    draw_icon(s, c, r)
    return s


def upgrades_icon(s, c, r):
    s.add("path", d=up_d(c, r * 0.52), fill="#ffffff", **ui_stroke())


def sets_icon(s, c, r):
    for i, (dx, rot, col) in enumerate([(-14, -14, "#ffd45a"), (0, 0, "#ffffff"), (14, 14, "#8fd7ff")]):
        w, h = r * 0.62, r * 0.86
        with s.g(transform=f"rotate({rot} {n(c + dx)} {n(c + r * 0.5)})"):
            s.add("rect", x=c + dx - w / 2, y=c - h / 2, width=w, height=h, rx=8, fill=col, **ui_stroke(4))
            if i == 1:
                pts = star_points(c + dx, c, 13, 6)
                s.add("path", d=rounded_poly_d(pts, 2), fill="#ffc83d", **ui_stroke(3))


def settings_icon(s, c, r):
    teeth = 8
    pts = []
    for k in range(teeth * 4):
        a = k * 2 * math.pi / (teeth * 4)
        rad = r * (0.58 if (k // 2) % 2 == 0 else 0.44)
        pts.append((c + rad * math.cos(a), c + rad * math.sin(a)))
    s.add("path", d=rounded_poly_d(pts, 3), fill="#ffffff", **ui_stroke())
    s.add("circle", cx=c, cy=c, r=r * 0.2, fill="#7d8a99", **ui_stroke(4))


def shop_icon(s, c, r):
    w, h = r * 0.95, r * 0.8
    x0, y0 = c - w / 2, c - h / 2 + r * 0.12
    s.add("path", d=f"M{n(c - w * 0.25)} {n(y0 + 4)} L{n(c - w * 0.25)} {n(y0 - h * 0.2)} "
                    f"A{n(w * 0.25)} {n(w * 0.25)} 0 0 1 {n(c + w * 0.25)} {n(y0 - h * 0.2)} L{n(c + w * 0.25)} {n(y0 + 4)}",
          fill="none", **ui_stroke(7))
    s.add("path", d=rounded_poly_d([(x0, y0), (x0 + w, y0), (x0 + w * 0.9, y0 + h), (x0 + w * 0.1, y0 + h)], 8),
          fill="#ffffff", **ui_stroke())
    s.add("circle", cx=c, cy=y0 + h * 0.5, r=r * 0.14, fill="#ffc83d", **ui_stroke(4))


def pet_frame():
    """The pets button: a round frame the egg or the pet's picture sits in."""
    s = Svg(150, 156)
    button_base(s, 150, "#7fd0ff")
    return s


def top_bar():
    s = Svg(1920, 150)
    s.add("rect", x=0, y=0, width=1920, height=150, fill=s.linear(0, 0, 0, 150, [
        (0, "#1d2b3a", 0.45), (1, "#1d2b3a", 0)]))
    return s


# ---------------------------------------------------------------- output

def save(svg, name):
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg.text())


def art():
    for i in range(PANELS):
        save(panel(i), f"land_{i}")
    # past the ends: more of the same country, seen while the map is dragged beyond them
    save(panel(-1), "land_left")
    save(panel(PANELS), "land_right")
    for st in ("closed", "next", "passed"):
        save(level_button(st), f"level_{st}")
    for k in range(4):
        save(stars_picture(k), f"stars_{k}")
    for st in ("closed", "open", "passed"):
        save(bonus_button(st), f"bonus_{st}")
    save(egg(), "egg")
    save(pet_frame(), "button_pets")
    save(round_icon_button("#4fc25a", upgrades_icon), "button_upgrades")
    save(round_icon_button("#3f8ff0", sets_icon), "button_sets")
    save(round_icon_button("#8a98a8", settings_icon), "button_settings")
    save(round_icon_button("#ff8a3d", shop_icon), "button_shop")
    save(top_bar(), "top_bar")


# ---------------------------------------------------------------- scene

def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def text(value, size, color="#ffffff", outline=True, align="MiddleCenter"):
    comps = [{"type": "Text", "text": value, "font": "Dosis", "fontSize": size, "fontStyle": "Bold",
              "alignment": align, "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow", "color": color}]
    if outline:
        comps.append({"type": "Outline", "effectColor": OUTLINE, "effectDistance": 3})
    return comps


def level_object(num, x, y):
    me = f"Map/Content/Level {num}"  # references start at the canvas
    return {
        "name": f"Level {num}",
        "components": [
            rect([0, 0], [0, 0], [0.5, 0.5], [round(x, 1), round(y, 1)], [150, 158]),
            {"type": "Image", "sprite": "art/map/level_closed.svg"},
            {"type": "Button", "onClick": [call(me, "LevelUI", "OnLevelClick")]},
            {"type": "MapButtonPulse"},
            {"type": "LevelUI", "level": num, "closedSprite": "art/map/level_closed.svg",
             "passedSprite": "art/map/level_passed.svg", "nextSprite": "art/map/level_next.svg",
             "backgroundImage": me, "starsImage": me + "/Stars", "stars0": "art/map/stars_0.svg",
             "stars1": "art/map/stars_1.svg", "stars2": "art/map/stars_2.svg", "stars3": "art/map/stars_3.svg",
             "levelText": me + "/Number", "lockedSound": "levelLocked"},
        ],
        "children": [
            {"name": "Number", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 6], [120, 90])]
             + text(str(num), 64)},
            {"name": "Stars", "components": [rect([0.5, 0], [0.5, 0], [0.5, 1], [0, 14], [168, 70]),
                                              {"type": "Image", "sprite": "art/map/stars_0.svg",
                                               "raycastTarget": False}]},
        ],
    }


def bonus_object(num, x, y):
    prev, seconds = BONUS[num]
    me = f"Map/Content/Bonus {num}"
    return {
        "name": f"Bonus {num}",
        "components": [
            rect([0, 0], [0, 0], [0.5, 0.5], [round(x, 1), round(y, 1)], [150, 158]),
            {"type": "Image", "sprite": "art/map/bonus_closed.svg"},
            {"type": "Button", "onClick": [call(me, "BonusLevelUI", "OnBonusLevelClick")]},
            {"type": "MapButtonPulse"},
            {"type": "BonusLevelUI", "level": num, "levelTime": seconds, "previousLevel": prev,
             "closedSprite": "art/map/bonus_closed.svg", "passedSprite": "art/map/bonus_passed.svg",
             "openSprite": "art/map/bonus_open.svg", "backgroundImage": me},
        ],
    }


def top_button(name, sprite, x, handler):
    return {"name": name, "components": [
        rect([1, 1], [1, 1], [0.5, 0.5], [x, -80], [128, 134]),
        {"type": "Image", "sprite": sprite},
        {"type": "Button", "onClick": [call("/Canvas/Dashboard", "Dashboard", handler)]}]}


def scene():
    content_children = [{"name": f"Land {i}", "components": [
        rect([0, 0], [0, 0], [0, 0], [i * PANEL, 0], [PANEL, H]),
        {"type": "Image", "sprite": f"art/map/land_{i}.svg", "raycastTarget": False}]} for i in range(PANELS)]
    for name, i in (("left", -1), ("right", PANELS)):
        content_children.append({"name": f"Land {name.capitalize()}", "components": [
            rect([0, 0], [0, 0], [0, 0], [i * PANEL, 0], [PANEL, H]),
            {"type": "Image", "sprite": f"art/map/land_{name}.svg", "raycastTarget": False}]})
    for kind, num, x, y in stop_positions():
        content_children.append(level_object(num, x, y) if kind == "level" else bonus_object(num, x, y))
    top = {"name": "Top Bar", "components": [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 150]),
                                              {"type": "Image", "sprite": "art/map/top_bar.svg",
                                               "raycastTarget": False}],
           "children": [
               {"name": "Coins", "components": [rect([0, 1], [0, 1], [0, 0.5], [40, -80], [280, 96]),
                                                {"type": "Image", "sprite": "art/hud/counter_panel.svg"}],
                "children": [
                    {"name": "Icon", "components": [rect([0, 0.5], [0, 0.5], [0.5, 0.5], [48, 0], [80, 80]),
                                                    {"type": "Image", "sprite": "art/hud/coin_icon.svg"}]},
                    {"name": "Count", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [40, 2], [-100, 0])]
                     + text("0", 54)}]},
               {"name": "Pets", "components": [
                   rect([0, 1], [0, 1], [0.5, 0.5], [420, -80], [150, 156]),
                   {"type": "Image", "sprite": "art/map/button_pets.svg"},
                   {"type": "Button", "onClick": [call("/Canvas/Dashboard", "Dashboard", "OnPetsClick")]}],
                "children": [{"name": "Picture", "components": [
                    rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 2], [84, 102]),
                    {"type": "Image", "sprite": "art/map/egg.svg", "preserveAspect": True,
                     "raycastTarget": False}]}]},
               top_button("Sets", "art/map/button_sets.svg", -520, "OnSetsClick"),
               top_button("Upgrades", "art/map/button_upgrades.svg", -370, "OnUpgradesClick"),
               top_button("Shop", "art/map/button_shop.svg", -220, "OnShopClick"),
               top_button("Settings", "art/map/button_settings.svg", -80, "OnSettingsClick"),
           ]}
    map_canvas = {
        "name": MAP_CANVAS,
        # The map's height always fills the screen; wider screens see more of it.
        "components": [{"type": "Canvas", "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
        "children": [
            {"name": "Map", "components": [
                rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                {"type": "Image", "color": "#00000000"},
                {"type": "RectMask2D"},
                {"type": "ScrollRect", "content": "Map/Content", "vertical": False,
                 "decelerationRate": 0.135, "scrollSensitivity": 90},
                {"type": "MapKeys", "scrollRect": "Map"}],
             "children": [{"name": "Content", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [0, 0], [W, H])],
                           "children": content_children}]}],
    }
    canvas = {
        "name": "Canvas",
        # The bar and the dialogs keep their whole reference layout on any screen, portrait
        # and 4:3 included, drawn over the map.
        "components": [{"type": "Canvas", "screenMatchMode": "Expand", "sortingOrder": 1}],
        "children": [
            top,
            # Told when every level the game ships is passed, so an empty "next" has a reason.
            {"name": "AllLevelsPassed", "active": False, "components": [
                rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 40], [1160, 120]),
                {"type": "Image", "sprite": "art/hud/counter_panel.svg", "raycastTarget": False}],
             "children": [{"name": "Text", "components": [
                 rect([0, 0], [1, 1], [0.5, 0.5], [0, 2], [-60, 0]),
                 *text("You have passed every level! New levels are on their way.", 46)]}]},
            {"name": "Dashboard", "components": [
                rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                {"type": "Dashboard", "coinsText": "/Canvas/Top Bar/Coins/Count",
                 "petButtonImage": "/Canvas/Top Bar/Pets/Picture", "eggButtonSprite": "art/map/egg.svg",
                 "scrollViewTransform": "/" + MAP_CANVAS + "/Map/Content", "petsDefaultData": "catalogues/pets.json",
                 "upghradesPrifab": "prefabs/ui/meta/UpgradesDialog.json", "shopPrifab": "prefabs/ui/meta/ShopDialog.json",
                 "settingsPrifab": "prefabs/ui/meta/SettingsDialog.json",
                 "saveNoticePrefab": "prefabs/ui/meta/SaveNotice.json",
                 "allLevelsPassedMessage": "/Canvas/AllLevelsPassed"}]},
            {"name": "DailyRewardSystem", "components": [
                rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                {"type": "DailyRewardSystem", "dailyRewardDialogPrifab": "prefabs/ui/meta/DailyRewardDialog.json",
                 "dailyRewardItemPrifab": "prefabs/ui/meta/DailyRewardItem.json",
                 "lastDayRewardPrifab": "prefabs/ui/meta/DailyRewardLastDay.json",
                 "openChestPrifab": None, "dailyRewardItems": "catalogues/daily_rewards.json"}]},
        ],
    }
    return {
        "comment": "The level map. Generated by tools/art/gen_map.py with its art; edit the script, not this file.",
        "settings": {},
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": SKY_BOTTOM}]},
            {"prefab": "prefabs/core/SoundManager.json"},
            {"prefab": "prefabs/services/AdsManager.json"},
            {"name": "LocalNotifications", "components": [{"type": "LocalNotifications"}]},
            {"name": "SocialSdkInit", "components": [{"type": "SocialSdkInit"}]},
            {"name": "CrashReportsInit", "components": [{"type": "CrashReportsInit"}]},
            {"name": "PushMessages", "components": [{"type": "PushMessages"}]},
            map_canvas,
            canvas,
        ],
    }


def main():
    art()
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
