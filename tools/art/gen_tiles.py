"""The ground tile set: 128x128 tiles that join seamlessly on the grid.

Every tile is built from the same three rules so neighbours agree at their edges:
- the ground surface is a line given per tile (flat tiles at the top edge, slopes
  corner to corner), outlined along its length;
- a grass band hangs below the surface, 28 px deep with scallops of period 32 px,
  so the band meets the next tile at the same depth and phase;
- under the band is dirt of one flat colour with pebbles kept off the edges, so any
  tile may sit on any other.
Side walls shade only horizontally, so they stack vertically without seams.
"""
import json
import math
import os

from svglib import OUTLINE, ROOT, SW, Svg, darken, lighten, n, save

T = 128
GRASS = "#6fd04d"
DIRT = "#b7773e"
PEBBLE = "#8e5a2c"
BAND = 28
STEP = 4


def scallop(x):
    return 5 * math.sin(2 * math.pi * x / 32)


def pts_d(pts):
    return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)


def samples(f, x0=-4, x1=T + 4):
    xs = list(range(x0, x1 + 1, STEP))
    return [(x, f(x)) for x in xs]


def region_below(f, bottom=T + 8):
    pts = samples(f)
    return pts_d(pts) + f" L{pts[-1][0]} {bottom} L{pts[0][0]} {bottom} Z"


def grass_fill(s, y0):
    return s.linear(0, y0, 0, y0 + BAND + 6, [(0, lighten(GRASS, 0.35)), (0.5, GRASS), (1, darken(GRASS, 0.2))])


def band_fill(s, surf):
    """Grass shading whose bands run parallel to the surface, whatever its slope."""
    m = slope_of(surf, 64)
    k = math.hypot(1, m)
    px, py = 64, surf(64)
    depth = (BAND + 6) / k
    return s.linear(px, py, px - m / k * depth, py + depth / k,
                    [(0, lighten(GRASS, 0.35)), (0.5, GRASS), (1, darken(GRASS, 0.2))])


PEBBLES = [(24, 96, 7, 4), (70, 112, 5, 3), (104, 84, 6, 4), (44, 62, 4, 3), (92, 40, 5, 3), (18, 30, 4, 3),
           (60, 22, 6, 4), (112, 116, 4, 3)]


def pebbles(s, clear):
    """Pebbles that lie wholly inside the tile and below clear(x) + 8."""
    for (x, y, rx, ry) in PEBBLES:
        if all(y - ry > clear(xx) + 8 for xx in (x - rx, x, x + rx)):
            s.add("ellipse", cx=x, cy=y, rx=rx, ry=ry, fill=PEBBLE)
            s.add("ellipse", cx=x - rx * 0.3, cy=y - ry * 0.35, rx=rx * 0.4, ry=ry * 0.3, fill=lighten(PEBBLE, 0.35))


def dirt(s, clear=lambda x: -99):
    s.add("rect", x=0, y=0, width=T, height=T, fill=DIRT)
    pebbles(s, clear)


def surface_tile(name, note, surf, outline=True, corner=None):
    """A tile whose ground surface is y = surf(x) (it may leave the tile)."""
    s = Svg(T, T)
    band = lambda x: surf(x) + BAND + scallop(x)
    s.add("path", d=region_below(surf), fill=grass_fill(s, 0) if corner is not None else band_fill(s, surf))
    s.add("path", d=region_below(band), fill=DIRT)
    pebbles(s, band)
    # shade just under the grass, fading into the dirt colour
    if outline:
        s.add("path", d=pts_d(samples(lambda x: surf(x) + 1.5 * math.hypot(1, slope_of(surf, x)))),
              fill="none", stroke=OUTLINE, stroke_width=SW, stroke_linejoin="round")
        # a light lip just below the outline gives the top-left highlight
        s.add("path", d=pts_d(samples(lambda x: surf(x) + 7 * math.hypot(1, slope_of(surf, x)))),
              fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35)
    if corner is not None:
        # the lower ground's outline runs into the wall above this tile and turns up it
        X = (lambda x: x) if corner < 0 else (lambda x: T - x)
        s.add("path", d=f"M{n(X(-4))} 1.5 L{n(X(1.5))} 1.5 L{n(X(1.5))} -4", fill="none", stroke=OUTLINE,
              stroke_width=SW, stroke_linejoin="round")
        s.add("path", d=f"M{n(X(-4))} 7 L{n(X(4))} 7", fill="none", stroke="#ffffff", stroke_width=3,
              stroke_opacity=0.35)
    save(s, "tiles/" + name, (0.5, 0.5), note)


def slope_of(f, x):
    return (f(x + 1) - f(x - 1)) / 2


def wall_shade(s, side):
    """Darker dirt towards an exposed side wall; varies with x only."""
    x0, x1 = (0, 24) if side < 0 else (T, T - 24)
    return s.linear(x0, 0, x1, 0, [(0, darken(DIRT, 0.22)), (1, DIRT)])


def wall_tile(name, note, side, top=False):
    """Side wall (side -1 left, +1 right); with top, the rounded outer corner."""
    s = Svg(T, T)
    r = 26
    edge = 1.5 if side < 0 else T - 1.5
    X = (lambda x: x) if side < 0 else (lambda x: T - x)
    if top:
        # outer shape: wall up to r, quarter turn, then the flat top
        outer = (f"M{n(X(1.5))} {T + 4} L{n(X(1.5))} {r} Q{n(X(1.5))} 1.5 {n(X(r))} 1.5 L{n(X(T + 4))} 1.5 "
                 f"L{n(X(T + 4))} {T + 4} Z")
        s.add("path", d=outer, fill=grass_fill(s, 0))
        # dirt under the band; the band wraps down the wall side a little
        pts = []
        for x in range(0, T + 5, STEP):
            lx = x if side < 0 else T - x
            extra = max(0.0, (34 - x)) * 0.9
            pts.append((lx, BAND + scallop(lx) + extra))
        pts[0] = (X(3), pts[0][1])
        d = pts_d(pts) + f" L{n(X(T + 4))} {T + 4} L{n(X(3))} {T + 4} Z"
        s.add("path", d=d, fill=wall_shade(s, side))
        clear = lambda x: BAND + 5 + max(0.0, 34 - (x if side < 0 else T - x)) * 0.9
        pebbles(s, lambda x: max(clear(x), 0) if abs(x - (0 if side < 0 else T)) > 18 else 200)
        s.add("path", d=f"M{n(X(1.5))} {T + 4} L{n(X(1.5))} {r} Q{n(X(1.5))} 1.5 {n(X(r))} 1.5 L{n(X(T + 4))} 1.5",
              fill="none", stroke=OUTLINE, stroke_width=SW, stroke_linejoin="round")
        s.add("path", d=f"M{n(X(7.5))} {r + 4} Q{n(X(7.5))} 7 {n(X(r + 4))} 7 L{n(X(T + 4))} 7",
              fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35)
    else:
        s.add("rect", x=0, y=0, width=T, height=T, fill=wall_shade(s, side))
        pebbles(s, lambda x: -99 if abs(x - (0 if side < 0 else T)) > 18 else 200)
        s.add("line", x1=edge, y1=-4, x2=edge, y2=T + 4, stroke=OUTLINE, stroke_width=SW)
    save(s, "tiles/" + name, (0.5, 0.5), note)


def float_tile(name, note, left, right):
    """Floating platform piece: grass top, dirt body, rocky underside; ends rounded where open."""
    s = Svg(T, T)
    bottom = lambda x: 84 + 6 * math.sin(2 * math.pi * x / 64)
    x0 = 6 if left else -4
    x1 = T - 6 if right else T + 4

    def outline_pts():
        pts = []
        if left:
            pts += [(x0 + 18, bottom(x0 + 18) - 4), (x0 + 2, 60), (x0, 24), (x0 + 10, 3), (x0 + 26, 1.5)]
        else:
            pts += [(x0, 1.5)]
        pts += [(x, 1.5) for x in range(int(x0 + (28 if left else 4)), int(x1 - (27 if right else 3)), STEP)]
        if right:
            pts += [(x1 - 26, 1.5), (x1 - 10, 3), (x1, 24), (x1 - 2, 60), (x1 - 18, bottom(x1 - 18) - 4)]
        else:
            pts += [(x1, 1.5), (x1, bottom(x1))]
        under = [(x, bottom(x)) for x in range(int(x1 - (18 if right else 0)), int(x0 + (18 if left else 0)) - 1, -STEP)]
        if not left:
            under.append((x0, bottom(x0)))
        return pts + under

    body = outline_pts()
    d = pts_d(body) + " Z"
    s.add("path", d=d, fill=s.linear(0, 20, 0, 92, [(0, DIRT), (0.7, DIRT), (1, darken(DIRT, 0.3))]))
    # grass band over the top
    gx0, gx1 = x0 - 1, x1 + 1
    band = [(x, BAND + scallop(x)) for x in range(int(gx1), int(gx0) - 1, -STEP)]
    top = [p for p in body if p[1] <= 30]
    if left:
        band.append((x0 + 4, 44))
    if right:
        band.insert(0, (x1 - 4, 44))
    s.add("path", d=pts_d(top + band) + " Z", fill=grass_fill(s, 0))
    for (x, y, rx, ry) in ((36, 58, 5, 3), (90, 64, 6, 4), (62, 74, 4, 3)):
        if (not left or x > 30) and (not right or x < T - 30):
            s.add("ellipse", cx=x, cy=y, rx=rx, ry=ry, fill=PEBBLE)
    # outline only where the piece is open: top, underside and rounded ends
    s.add("path", d=pts_d(body) + (" Z" if left and right else ""), fill="none", stroke=OUTLINE,
          stroke_width=SW, stroke_linejoin="round")
    s.add("path", d=f"M{n(x0 + (26 if left else -4))} 7 L{n(x1 - (26 if right else -4))} 7", fill="none",
          stroke="#ffffff", stroke_width=3, stroke_opacity=0.35)
    save(s, "tiles/" + name, (0.5, 0.5), note)


# Collision polygons in Tiled's pixel coordinates (y down) for tiles that are not a
# full solid cell; they follow the drawn surface.
SHAPES = {
    "slope45_up": [(0, 128), (128, 0), (128, 128)],
    "slope45_down": [(0, 0), (128, 128), (0, 128)],
    "slope30_up_a": [(0, 128), (128, 64), (128, 128)],
    "slope30_up_b": [(0, 64), (128, 0), (128, 128), (0, 128)],
    "slope30_down_a": [(0, 0), (128, 64), (128, 128), (0, 128)],
    "slope30_down_b": [(0, 64), (128, 128), (0, 128)],
    "float_left": [(6, 0), (128, 0), (128, 84), (6, 84)],
    "float_mid": [(0, 0), (128, 0), (128, 84), (0, 84)],
    "float_right": [(0, 0), (122, 0), (122, 84), (0, 84)],
    "float_single": [(6, 0), (122, 0), (122, 84), (6, 84)],
}

ORDER = ["ground_top", "ground_top_left", "ground_top_right", "ground_left", "ground_right", "ground_fill",
         "ground_inner_left", "ground_inner_right", "slope45_up", "slope45_down", "slope45_up_base",
         "slope45_down_base", "slope30_up_a", "slope30_up_b", "slope30_down_a", "slope30_down_b", "slope30_up_base",
         "slope30_down_base", "float_left", "float_mid", "float_right", "float_single"]


def tileset():
    """data/art/tiles/ground.tsj: a Tiled image-collection tile set of these tiles with their collision
    shapes. Maps refer to it as "../art/tiles/ground.tsj" from data/levels/. Maps store tile ids, so keep
    ORDER as it is and only append to it."""
    tiles = []
    for i, name in enumerate(ORDER):
        t = {"id": i, "image": name + ".svg", "imageheight": T, "imagewidth": T}
        if name in SHAPES:
            t["objectgroup"] = {
                "draworder": "index", "id": 2, "name": "", "opacity": 1, "type": "objectgroup", "visible": True,
                "x": 0, "y": 0,
                "objects": [{"height": 0, "id": 1, "name": "", "polygon": [{"x": x, "y": y} for x, y in SHAPES[name]],
                             "rotation": 0, "type": "", "visible": True, "width": 0, "x": 0, "y": 0}]}
        tiles.append(t)
    ts = {"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
          "name": "ground", "spacing": 0, "tilecount": len(ORDER), "tiledversion": "1.10.2", "tileheight": T,
          "tiles": tiles, "tilewidth": T, "type": "tileset", "version": "1.10"}
    with open(os.path.join(ROOT, "tiles", "ground.tsj"), "w", encoding="utf-8") as f:
        f.write("{" + ",\n ".join(f"{json.dumps(k)}: {json.dumps(v)}" for k, v in ts.items() if k != "tiles"))
        f.write(',\n "tiles": [\n  ' + ",\n  ".join(json.dumps(t) for t in tiles) + "\n ]\n}\n")


def main():
    surface_tile("ground_top", "flat ground, grass on top", lambda x: 0)
    wall_tile("ground_top_left", "outer corner: top-left end of a ground mass", -1, top=True)
    wall_tile("ground_top_right", "outer corner: top-right end of a ground mass", 1, top=True)
    wall_tile("ground_left", "left side wall, under ground_top_left", -1)
    wall_tile("ground_right", "right side wall, under ground_top_right", 1)
    s = Svg(T, T)
    dirt(s)
    save(s, "tiles/ground_fill", (0.5, 0.5), "under-ground fill")
    # inner corners: fill under a higher step whose neighbour on one side is lower ground;
    # the lower ground's grass band finishes in the corner.
    surface_tile("ground_inner_left", "inner corner: lower ground meets this block on its left",
                 lambda x: -0.9 * max(0, x) - 200 * (x > 34), outline=False, corner=-1)
    surface_tile("ground_inner_right", "inner corner: lower ground meets this block on its right",
                 lambda x: -0.9 * max(0, T - x) - 200 * (x < T - 34), outline=False, corner=1)
    surface_tile("slope45_up", "45° slope rising to the right (surface corner to corner)", lambda x: T - x)
    surface_tile("slope45_down", "45° slope falling to the right", lambda x: x)
    surface_tile("slope45_up_base", "fill under the low end of slope45_up", lambda x: -x)
    surface_tile("slope45_down_base", "fill under the low end of slope45_down", lambda x: x - T)
    surface_tile("slope30_up_a", "gentle slope up, low half (1:2, 26.6°)", lambda x: T - x / 2)
    surface_tile("slope30_up_b", "gentle slope up, high half (1:2, 26.6°)", lambda x: T / 2 - x / 2)
    surface_tile("slope30_down_a", "gentle slope down, high half (1:2, 26.6°)", lambda x: x / 2)
    surface_tile("slope30_down_b", "gentle slope down, low half (1:2, 26.6°)", lambda x: T / 2 + x / 2)
    surface_tile("slope30_up_base", "fill under the low end of slope30_up_a", lambda x: -x / 2)
    surface_tile("slope30_down_base", "fill under the low end of slope30_down_b", lambda x: x / 2 - T / 2)
    float_tile("float_left", "floating platform, left end", True, False)
    float_tile("float_mid", "floating platform, middle piece (repeat)", False, False)
    float_tile("float_right", "floating platform, right end", False, True)
    float_tile("float_single", "floating platform, one tile wide", True, True)
    tileset()


if __name__ == "__main__":
    main()
