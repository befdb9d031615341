"""Level objects: pickups, the exit door, blocks, the volcano vent, water, the fall
zone, platforms and spikes."""
import math

from svglib import (OUTLINE, SW, Svg, circle, darken, ellipse, heart_d, highlight, lighten, line, mix, n, path,
                    poly_d, rounded_poly_d, rrect, save, shade, star_points, stroke, vshade, wave_d)

GOLD = "#ffc83d"
WOOD = "#b5773f"
STONE = "#9aa7b8"


# ---------------------------------------------------------------- pickups

def coin(i):
    s = Svg(64, 64)
    c, r = 32, 27
    t = abs(math.cos(math.radians(30 * i)))
    rx = max(r * t, 4.5)
    if t < 0.2:
        # edge on: a thin ribbed rim
        s.add("rect", x=c - 5, y=c - r, width=10, height=2 * r, rx=5,
              fill=s.linear(c - 5, 0, c + 5, 0, [(0, lighten(GOLD, 0.4)), (1, darken(GOLD, 0.3))]), **stroke())
    else:
        # rim shows on the side the coin is turning away from
        s.add("ellipse", cx=c + (1 - t) * 4, cy=c, rx=rx, ry=r, fill=darken(GOLD, 0.3), **stroke())
        s.add("ellipse", cx=c, cy=c, rx=rx, ry=r, fill=shade(s, GOLD, c - rx, c - r, 2 * rx, 2 * r), **stroke())
        s.add("ellipse", cx=c, cy=c, rx=rx * 0.72, ry=r * 0.72, fill="none", stroke=darken(GOLD, 0.25),
              stroke_width=2.5)
        pts = [(c + (x - c) * t, y) for x, y in star_points(c, c + 1, 12, 5.5)]
        s.add("path", d=poly_d(pts), fill=lighten(GOLD, 0.35), stroke=darken(GOLD, 0.3), stroke_width=2,
              stroke_linejoin="round")
        if t > 0.45:
            highlight(s, c - rx * 0.45, c - r * 0.5, rx * 0.28, r * 0.16, opacity=0.9)
    save(s, f"level/coin_{i}", (0.5, 0.5), "coin spin loop, 6 frames")


def key():
    s = Svg(96, 96)
    with s.g(transform="rotate(-35 48 48)"):
        # shaft and teeth
        s.add("path", d="M40 42 L84 42 L84 56 L78 56 L78 64 L70 64 L70 56 L64 56 L64 62 L56 62 L56 56 L40 56 Z",
              fill=s.linear(0, 42, 0, 64, [(0, lighten(GOLD, 0.4)), (1, darken(GOLD, 0.3))]), **stroke())
        s.add("circle", cx=28, cy=49, r=20, fill=shade(s, GOLD, 8, 29, 40, 40), **stroke())
        s.add("circle", cx=28, cy=49, r=8, fill=darken(GOLD, 0.45), **stroke())
        highlight(s, 20, 38, 8, 5)
    sparkle(s, 76, 20, 9)
    save(s, "level/key", (0.5, 0.5), "the exit key")


def sparkle(s, x, y, r, color="#ffffff", opacity=0.95):
    k = 0.22
    d = (f"M{n(x)} {n(y - r)} Q{n(x + r * k)} {n(y - r * k)} {n(x + r)} {n(y)} "
         f"Q{n(x + r * k)} {n(y + r * k)} {n(x)} {n(y + r)} Q{n(x - r * k)} {n(y + r * k)} {n(x - r)} {n(y)} "
         f"Q{n(x - r * k)} {n(y - r * k)} {n(x)} {n(y - r)} Z")
    s.add("path", d=d, fill=color, fill_opacity=opacity)


def life():
    s = Svg(80, 80)
    s.add("path", d=heart_d(40, 42, 32), fill=shade(s, "#ff4d6d", 8, 10, 64, 64), **stroke())
    highlight(s, 24, 26, 9, 6)
    sparkle(s, 66, 14, 8)
    save(s, "level/life", (0.5, 0.5), "extra life heart")


def chest_shape(s, x, y, w, h, body=WOOD, band=GOLD):
    lid = h * 0.42
    s.add("path", d=f"M{n(x)} {n(y + lid)} L{n(x)} {n(y + lid * 0.5)} Q{n(x)} {n(y)} {n(x + w * 0.2)} {n(y)} "
                    f"L{n(x + w * 0.8)} {n(y)} Q{n(x + w)} {n(y)} {n(x + w)} {n(y + lid * 0.5)} L{n(x + w)} {n(y + lid)} Z",
          fill=shade(s, body, x, y, w, lid), **stroke())
    rrect(s, x, y + lid, w, h - lid, 6, body, shine=False)
    for bx in (x + w * 0.18, x + w * 0.82):
        s.add("rect", x=bx - 6, y=y + 1, width=12, height=h - 2,
              fill=s.linear(bx - 6, 0, bx + 6, 0, [(0, lighten(band, 0.3)), (1, darken(band, 0.25))]), **stroke(SW * 0.8))
    s.add("rect", x=x + w / 2 - 11, y=y + lid - 12, width=22, height=26, rx=5, fill=shade(s, band, x + w / 2 - 11,
                                                                                            y + lid - 12, 22, 26),
          **stroke())
    s.add("path", d=f"M{n(x + w / 2)} {n(y + lid - 4)} l-3 10 l6 0 Z", fill=OUTLINE, **stroke(SW * 0.6))
    highlight(s, x + w * 0.3, y + lid * 0.3, w * 0.14, 5)


def chest():
    for name, body, band, note in (("chest", WOOD, GOLD, "treasure chest pickup (wooden)"),
                                   ("chest_silver", "#7f8fa6", "#dfe6ee", "treasure chest pickup (silver)"),
                                   ("chest_gold", "#e1a325", "#fff1a8", "treasure chest pickup (golden)")):
        s = Svg(128, 112)
        chest_shape(s, 10, 14, 108, 92, body, band)
        sparkle(s, 112, 14, 9)
        save(s, "level/" + name, (0.5, 1 - 4 / 112), note + "; pick the look that fits the chest's kind")


def balloon():
    s = Svg(96, 128)
    s.add("path", d="M48 86 Q40 100 50 110 Q58 118 48 126", fill="none", **stroke(SW * 0.9))
    s.add("path", d="M48 6 C76 6 84 32 80 50 C76 70 60 84 48 86 C36 84 20 70 16 50 C12 32 20 6 48 6 Z",
          fill=shade(s, "#ff6fb5", 14, 6, 68, 80), **stroke())
    s.add("path", d="M42 90 L48 84 L54 90 Z", fill="#ff6fb5", **stroke())
    highlight(s, 34, 28, 10, 16, rot=20)
    save(s, "level/balloon", (0.5, 0.5), "balloon power-up")


def shield_shape(s, cx, cy, sz, base="#3fa9f5"):
    d = (f"M{n(cx)} {n(cy - sz)} Q{n(cx + sz * 0.5)} {n(cy - sz * 0.7)} {n(cx + sz * 0.85)} {n(cy - sz * 0.72)} "
         f"Q{n(cx + sz * 0.9)} {n(cy + sz * 0.3)} {n(cx)} {n(cy + sz)} Q{n(cx - sz * 0.9)} {n(cy + sz * 0.3)} "
         f"{n(cx - sz * 0.85)} {n(cy - sz * 0.72)} Q{n(cx - sz * 0.5)} {n(cy - sz * 0.7)} {n(cx)} {n(cy - sz)} Z")
    s.add("path", d=d, fill=shade(s, base, cx - sz, cy - sz, 2 * sz, 2 * sz), **stroke())
    s.add("path", d=poly_d(star_points(cx, cy - sz * 0.05, sz * 0.42, sz * 0.19)), fill="#ffe066", **stroke(SW * 0.8))
    highlight(s, cx - sz * 0.42, cy - sz * 0.45, sz * 0.18, sz * 0.12)


def shield():
    s = Svg(88, 96)
    shield_shape(s, 44, 48, 40)
    save(s, "level/shield", (0.5, 0.5), "shield power-up")


def question_d(cx, cy, sz):
    """A question mark drawn as a stroke path (no text in SVG)."""
    return (f"M{n(cx - sz * 0.45)} {n(cy - sz * 0.4)} Q{n(cx - sz * 0.45)} {n(cy - sz * 0.95)} {n(cx)} {n(cy - sz * 0.95)} "
            f"Q{n(cx + sz * 0.5)} {n(cy - sz * 0.95)} {n(cx + sz * 0.5)} {n(cy - sz * 0.45)} "
            f"Q{n(cx + sz * 0.5)} {n(cy - sz * 0.1)} {n(cx)} {n(cy + sz * 0.05)} L{n(cx)} {n(cy + sz * 0.3)}")


def hidden_block_pickup():
    s = Svg(88, 88)
    s.add("rect", x=10, y=10, width=68, height=68, rx=12, fill="#ffffff", fill_opacity=0.35,
          stroke="#6c5ce7", stroke_width=5, stroke_dasharray="12 8", stroke_linecap="round")
    s.add("rect", x=22, y=22, width=44, height=44, rx=8, fill=shade(s, "#a29bfe", 22, 22, 44, 44), **stroke())
    s.add("path", d=question_d(44, 46, 14), fill="none", **stroke(SW * 1.8, "#ffffff"))
    s.add("circle", cx=44, cy=58, r=3, fill="#ffffff")
    sparkle(s, 74, 14, 9)
    save(s, "level/hidden_block_pickup", (0.5, 0.5), "hidden-block power-up (reveals hidden blocks)")


def block_face(s, base, x=0, y=0, size=128):
    rrect(s, x + 3, y + 3, size - 6, size - 6, 16, base)
    inset = 14
    s.add("rect", x=x + inset, y=y + inset, width=size - 2 * inset, height=size - 2 * inset, rx=10, fill="none",
          stroke=lighten(base, 0.35), stroke_width=3, stroke_opacity=0.8)
    for bx, by in ((22, 22), (106, 22), (22, 106), (106, 106)):
        s.add("circle", cx=x + bx, cy=y + by, r=4, fill=darken(base, 0.3))


def hidden_blocks():
    s = Svg(128, 128)
    # A see-through outline: the block is there but not yet solid. Dashes are
    # drawn one by one (the SVG loader draws dashed rounded outlines wrong).
    s.add("rect", x=4, y=4, width=120, height=120, rx=16, fill="#c9c2ff", fill_opacity=0.3)
    for k in range(4):
        a, b = 22 + k * 24, 34 + k * 24
        for d in (f"M{a} 6.5 L{b} 6.5", f"M{a} 121.5 L{b} 121.5", f"M6.5 {a} L6.5 {b}", f"M121.5 {a} L121.5 {b}"):
            s.add("path", d=d, fill="none", stroke="#6c5ce7", stroke_width=5, stroke_linecap="round")
    for d in ("M6.5 16 Q6.5 6.5 16 6.5", "M112 6.5 Q121.5 6.5 121.5 16", "M121.5 112 Q121.5 121.5 112 121.5",
              "M16 121.5 Q6.5 121.5 6.5 112"):
        s.add("path", d=d, fill="none", stroke="#6c5ce7", stroke_width=5, stroke_linecap="round")
    s.add("path", d=question_d(64, 70, 26), fill="none", stroke="#6c5ce7", stroke_width=9, stroke_linecap="round",
          stroke_linejoin="round", stroke_opacity=0.6)
    s.add("circle", cx=64, cy=92, r=5.5, fill="#6c5ce7", fill_opacity=0.6)
    save(s, "level/hidden_block_empty", (0.5, 0.5), "hidden block revealed by the power-up (blockEmpty, passable)")
    s = Svg(128, 128)
    block_face(s, "#8c7ae6")
    s.add("path", d=poly_d(star_points(64, 66, 30, 13)), fill="#ffe066", **stroke())
    save(s, "level/hidden_block_full", (0.5, 0.5), "hidden block after a bubble hit it (blockFull, solid)")


def pet_xp():
    s = Svg(88, 72)
    s.add("ellipse", cx=44, cy=36, rx=40, ry=30,
          fill=s.radial(44, 36, 40, [(0, "#fff3a6", 0.9), (1, "#fff3a6", 0)]))
    with s.g(transform="rotate(-20 44 36)"):
        fill = s.linear(0, 26, 0, 46, [(0, "#ffffff"), (0.5, "#f4ecd8"), (1, "#d8c9a3")])
        d = ("M24 31 L64 31 A9 9 0 1 1 72 36 A9 9 0 1 1 64 41 L24 41 A9 9 0 1 1 16 36 A9 9 0 1 1 24 31 Z")
        s.add("path", d=d, fill=fill, **stroke())
        highlight(s, 30, 33, 10, 3, rot=0)
    sparkle(s, 74, 12, 8, "#ffe066")
    sparkle(s, 14, 58, 6, "#ffe066")
    save(s, "level/pet_xp", (0.5, 0.5), "pet experience treat")


def snowflake_d(cx, cy, r):
    d = ""
    for k in range(6):
        a = math.radians(k * 60 - 90)
        ex, ey = cx + math.cos(a) * r, cy + math.sin(a) * r
        d += f"M{n(cx)} {n(cy)} L{n(ex)} {n(ey)} "
        for t, bl in ((0.55, 0.32), (0.8, 0.2)):
            bx, by = cx + math.cos(a) * r * t, cy + math.sin(a) * r * t
            for sgn in (-1, 1):
                b = a + sgn * math.radians(40)
                d += f"M{n(bx)} {n(by)} L{n(bx + math.cos(b) * r * bl)} {n(by + math.sin(b) * r * bl)} "
    return d


def freeze():
    s = Svg(88, 88)
    c = 44
    s.add("circle", cx=c, cy=c, r=38, fill=s.radial(c, c, 38, [(0, "#e6fbff", 0.9), (1, "#8fe3ff", 0.15)]))
    d = snowflake_d(c, c, 34)
    s.add("path", d=d, fill="none", stroke=OUTLINE, stroke_width=11, stroke_linecap="round")
    s.add("path", d=d, fill="none", stroke=s.linear(10, 10, 78, 78, [(0, "#ffffff"), (1, "#5ccfff")]),
          stroke_width=5, stroke_linecap="round")
    s.add("circle", cx=c, cy=c, r=8, fill="#ffffff", **stroke())
    save(s, "level/freeze", (0.5, 0.5), "freeze power-up (snowflake)")


def mushroom():
    s = Svg(88, 88)
    s.add("path", d="M30 50 L28 78 Q44 86 60 78 L58 50 Z", fill=shade(s, "#fff1d6", 28, 50, 32, 34), **stroke())
    for ex in (38, 50):
        line(s, ex - 3, 61, ex + 3, 67, SW)
        line(s, ex - 3, 67, ex + 3, 61, SW)
    s.add("path", d="M40 74 Q44 70 48 74", fill="none", **stroke())
    s.add("path", d="M6 52 Q4 12 44 10 Q84 12 82 52 Q44 62 6 52 Z", fill=shade(s, "#9b4dca", 6, 10, 76, 50), **stroke())
    for (px, py, r) in ((26, 28, 7), (50, 22, 6), (66, 38, 6), (40, 42, 5)):
        s.add("circle", cx=px, cy=py, r=r, fill="#b8f25a", **stroke(SW * 0.7))
    highlight(s, 24, 20, 10, 5)
    save(s, "level/mushroom", (0.5, 1 - 6 / 88), "bad mushroom (reverses left and right)")


# ---------------------------------------------------------------- door

def door(name, note, open_t):
    """open_t 0 closed .. 1 open; the panel swings in on its left hinge."""
    w, h = 192, 288
    s = Svg(w, h)
    # stone arch
    arch = f"M8 {h - 4} L8 96 Q8 8 96 8 Q184 8 184 96 L184 {h - 4} Z"
    s.add("path", d=arch, fill=shade(s, STONE, 8, 8, 176, h), **stroke())
    for k in range(7):
        a = math.radians(180 + k * 30)
        line(s, 96 + math.cos(a) * 70, 100 + math.sin(a) * 70, 96 + math.cos(a) * 86, 100 + math.sin(a) * 86, SW)
    for y in (150, 200, 250):
        line(s, 8, y, 26, y, SW)
        line(s, 166, y, 184, y, SW)
    # doorway
    hole = f"M28 {h - 4} L28 100 Q28 28 96 28 Q164 28 164 100 L164 {h - 4} Z"
    s.add("path", d=hole, fill=s.linear(0, 28, 0, h, [(0, "#ffe9a8"), (0.6, "#ffb84d"), (1, "#f08a24")]), **stroke())
    if open_t > 0:
        for k in range(4):
            x0 = 50 + k * 30
            s.add("path", d=f"M{x0} {h - 4} L{x0 + 10} 60 L{x0 + 22} 60 L{x0 + 20} {h - 4} Z", fill="#ffffff",
                  fill_opacity=0.18 * open_t)
    # the panel, narrowing towards its hinge as it swings
    pw = 136 * (1 - 0.86 * open_t)
    x0 = 28
    panel = f"M{n(x0)} {h - 4} L{n(x0)} 100 Q{n(x0)} 28 {n(x0 + pw / 2)} {n(28 + 4 * open_t)} " \
            f"Q{n(x0 + pw)} {n(28 + 10 * open_t)} {n(x0 + pw)} {n(100 + 6 * open_t)} L{n(x0 + pw)} {h - 4} Z"
    wood = mix(WOOD, darken(WOOD, 0.4), open_t * 0.6)
    s.add("path", d=panel, fill=s.linear(x0, 0, x0 + pw, 0, [(0, lighten(wood, 0.2)), (1, darken(wood, 0.2))]),
          **stroke())
    if pw > 30:
        for k in range(1, 4):
            xx = x0 + pw * k / 4
            line(s, xx, 40 + 12 * abs(2 - k), xx, h - 10, 2.5, darken(wood, 0.35))
        for yy in (120, 230):
            s.add("rect", x=x0 + 2, y=yy, width=pw - 4, height=14, rx=3,
                  fill=s.linear(0, yy, 0, yy + 14, [(0, "#8d99a6"), (1, "#56616e")]), **stroke(SW * 0.8))
        if open_t == 0:
            s.add("circle", cx=x0 + pw - 26, cy=180, r=10, fill=shade(s, GOLD, x0 + pw - 36, 170, 20, 20), **stroke())
            s.add("path", d=f"M{n(x0 + pw - 26)} 176 l-4 14 l8 0 Z", fill=OUTLINE)
            highlight(s, x0 + 30, 70, 14, 8)
    s.add("rect", x=4, y=h - 10, width=w - 8, height=8, rx=4, fill=darken(STONE, 0.2), **stroke())
    save(s, "level/" + name, (0.5, 1 - 4 / h), note)


# ---------------------------------------------------------------- blocks, volcano

def breaking_block(name, note, stage):
    s = Svg(128, 128)
    base = "#d08c4a"
    if stage < 2:
        block_face(s, base)
        # bricks
        for y in (44, 84):
            line(s, 6, y, 122, y, 3, darken(base, 0.35))
        for x, y0, y1 in ((64, 6, 44), (36, 44, 84), (92, 44, 84), (64, 84, 122)):
            line(s, x, y0, x, y1, 3, darken(base, 0.35))
        if stage == 1:
            s.add("path", d="M30 8 L44 40 L34 58 L56 86 L48 120 M96 10 L84 36 L100 60", fill="none", **stroke(SW * 1.2))
    else:
        # falling apart: four chunks drifting
        spread = [6, 18][stage - 2]
        for (x, y, dx, dy, rot) in ((8, 8, -1, -1, -8), (66, 8, 1, -0.5, 10), (8, 66, -1, 1, 12), (66, 66, 1, 1, -14)):
            ox, oy = x + dx * spread, y + dy * spread + spread * 0.8
            with s.g(transform=f"rotate({rot * (stage - 1)} {ox + 27} {oy + 27})", opacity=1 - 0.35 * (stage - 2)):
                rrect(s, ox, oy, 54, 54, 8, base)
    save(s, "level/" + name, (0.5, 0.5), note)


def volcano(name, note, puff):
    s = Svg(192, 160)
    s.add("path", d="M8 156 Q40 150 62 70 Q96 58 130 70 Q152 150 184 156 Z", fill=shade(s, "#8a6a57", 8, 60, 176, 100),
          **stroke())
    s.add("ellipse", cx=96, cy=70, rx=34, ry=10, fill=s.radial(96, 70, 34, [(0, "#fff1a8"), (0.5, "#ff9a3c"),
                                                                            (1, "#e0441b")]), **stroke())
    for (x0, y0) in ((70, 100), (118, 110), (92, 128)):
        s.add("path", d=f"M{x0} {y0} q6 -4 12 0", fill="none", **stroke(SW, darken("#8a6a57", 0.4)))
    s.add("path", d="M86 76 Q80 96 72 130 M106 76 Q112 100 118 124", fill="none", stroke="#ff7a2f", stroke_width=6,
          stroke_linecap="round")
    for k in range(3):
        r = 10 + k * 5 + puff * 4
        y = 52 - k * 20 - puff * 10
        x = 96 + (k - 1) * 6 * (1 if puff else -1)
        s.add("circle", cx=x, cy=y, r=r, fill="#ffffff", fill_opacity=0.75 - 0.15 * k, **stroke(SW * 0.7))
    save(s, "level/" + name, (0.5, 1 - 4 / 160), note)


# ---------------------------------------------------------------- water, fall zone

WATER = "#3cb4f0"
WATER_BODY = 0.62  # see-through enough that the hero under water shows, tinted


def water_surface(i):
    s = Svg(128, 128)
    ph = i / 4
    s.add("path", d=wave_d(0, 128, 22, 6, 1, 128, phase=ph), fill=s.linear(0, 10, 0, 128, [
        (0, "#8fe0ff", 0.85), (0.4, WATER, 0.8), (1, darken(WATER, 0.25), WATER_BODY)]))
    # light top edge line (no outline at the tile's sides so tiles join)
    pts = wave_d(0, 128, 22, 6, 1, 128, phase=ph).split(" L", 1)[1].rsplit(" L", 1)[0]
    s.add("path", d="M" + pts, fill="none", stroke="#e9fbff", stroke_width=5, stroke_linecap="butt")
    s.add("path", d="M" + pts, fill="none", stroke=OUTLINE, stroke_width=SW, stroke_opacity=0.6,
          transform="translate(0 -3.5)", stroke_linecap="butt")
    for k in range(3):
        x = (20 + k * 44 + i * 11) % 128
        s.add("path", d=f"M{x} {60 + k * 18} q8 -4 16 0", fill="none", stroke="#bff0ff", stroke_width=3,
              stroke_linecap="round", stroke_opacity=0.7)
    save(s, f"level/water_surface_{i}", (0.5, 0.5), "water surface tile, 4-frame loop; tiles side by side")


def water_fill():
    s = Svg(128, 128)
    # one flat colour, the same as the bottom of the surface tiles, so it repeats in both directions
    s.add("rect", x=0, y=0, width=128, height=128, fill=darken(WATER, 0.25), fill_opacity=WATER_BODY)
    for (x, y, r) in ((30, 40, 5), (90, 80, 4), (64, 110, 3)):
        s.add("circle", cx=x, cy=y, r=r, fill="none", stroke="#bff0ff", stroke_width=2, stroke_opacity=0.5)
    save(s, "level/water_fill", (0.5, 0.5), "water body below the surface, tiles in both directions")


def fall_zone():
    s = Svg(128, 128)
    base = "#5b2a6e"
    s.add("rect", x=0, y=44, width=128, height=84, fill=s.linear(0, 44, 0, 128, [(0, base), (1, darken(base, 0.5))]))
    # thorns along the top: whole thorns so the edges meet
    for k in range(4):
        x = k * 32
        s.add("path", d=f"M{x} 60 L{x + 16} 8 L{x + 32} 60 Z",
              fill=s.linear(x, 60, x + 16, 8, [(0, "#8e44ad"), (1, "#e0c3ff")]), **stroke())
    s.add("path", d="M0 56 Q32 44 64 56 T128 56 L128 74 Q96 86 64 74 T0 74 Z",
          fill=s.linear(0, 44, 0, 86, [(0, "#7d3c98"), (1, darken("#7d3c98", 0.3))]), **stroke())
    for x in (16, 80):
        s.add("path", d=f"M{x} 74 l-6 16 l12 0 Z", fill="#e0c3ff", **stroke(SW * 0.7))
    save(s, "level/fall_zone", (0.5, 0.5), "thorny pit floor (fall zone), tiles side by side")


# ---------------------------------------------------------------- platforms and spikes

def plank_platform(name, note, w, base=WOOD):
    h = 64
    s = Svg(w, h)
    rrect(s, 3, 10, w - 6, 44, 14, base, fill=s.linear(0, 10, 0, 54, [(0, lighten(base, 0.35)), (0.5, base),
                                                                        (1, darken(base, 0.3))]))
    for k in range(1, w // 64):
        line(s, k * 64, 14, k * 64, 50, 2.5, darken(base, 0.4))
    for k in range(w // 64):
        for yy in (22, 42):
            s.add("circle", cx=k * 64 + 12, cy=yy, r=3, fill=darken(base, 0.5))
    s.add("path", d=f"M16 18 L{w - 16} 18", stroke="#ffffff", stroke_opacity=0.35, stroke_width=4,
          stroke_linecap="round")
    save(s, "level/" + name, (0.5, 10 / h), note)


def stone_platform(name, note, w, base=STONE):
    h = 64
    s = Svg(w, h)
    rrect(s, 3, 8, w - 6, 48, 18, base, fill=s.linear(0, 8, 0, 56, [(0, lighten(base, 0.4)), (0.5, base),
                                                                     (1, darken(base, 0.3))]))
    for x in (16, w - 16):
        s.add("rect", x=x - 10, y=8, width=20, height=48, rx=6,
              fill=s.linear(0, 8, 0, 56, [(0, "#ffd166"), (1, "#e09b1f")]), **stroke())
        s.add("circle", cx=x, cy=32, r=4, fill=OUTLINE)
    highlight(s, w * 0.3, 18, w * 0.16, 4, rot=0)
    save(s, "level/" + name, (0.5, 8 / h), note)


def conveyor(name, note, direction, i):
    w, h = 256, 64
    s = Svg(w, h)
    rrect(s, 3, 8, w - 6, 48, 24, "#5d6d7e", fill=s.linear(0, 8, 0, 56, [(0, "#8395a7"), (1, "#3d4a57")]))
    s.add("rect", x=22, y=16, width=w - 44, height=32, rx=6, fill="#2c3a47")
    # chevrons: shift by a third of their spacing each frame
    spacing = 36
    off = (i * spacing / 3) * direction
    for k in range(-1, 8):
        x = 30 + k * spacing + off
        if x < 44 or x > w - 58:
            continue
        d = f"M{n(x)} 22 L{n(x + 12 * direction)} 32 L{n(x)} 42" if direction > 0 else \
            f"M{n(x + 12)} 22 L{n(x)} 32 L{n(x + 12)} 42"
        s.add("path", d=d, fill="none", stroke="#ffd166", stroke_width=6, stroke_linecap="round",
              stroke_linejoin="round")
    for x in (24, w - 24):
        s.add("circle", cx=x, cy=32, r=16, fill=shade(s, "#b2bec3", x - 16, 16, 32, 32), **stroke())
        a = math.radians(i * 40 * direction)
        line(s, x - math.cos(a) * 10, 32 - math.sin(a) * 10, x + math.cos(a) * 10, 32 + math.sin(a) * 10, SW)
    save(s, "level/" + name, (0.5, 8 / h), note)


def wooden_spikes(name, note, t):
    """t 0 down (tips only) .. 1 up."""
    w, h = 256, 96
    s = Svg(w, h)
    height = 10 + 62 * t
    for k in range(8):
        x = 8 + k * 30
        top = 80 - height
        s.add("path", d=f"M{x} 80 L{x + 15} {n(top)} L{x + 30} 80 Z",
              fill=s.linear(x, 80, x + 15, top, [(0, "#8a5a2b"), (0.7, "#d9a066"), (1, "#f5e1c0")]), **stroke())
    s.add("rect", x=3, y=76, width=w - 6, height=16, rx=6, fill=s.linear(0, 76, 0, 92, [(0, "#c98b4a"),
                                                                                      (1, "#7a4a22")]), **stroke())
    save(s, "level/" + name, (0.5, 76 / h), note)


def spikes():
    s = Svg(128, 64)
    for k in range(4):
        x = k * 32
        s.add("path", d=f"M{x + 1} 60 L{x + 16} 6 L{x + 31} 60 Z",
              fill=s.linear(x, 0, x + 32, 0, [(0, "#eef2f5"), (0.5, "#aab7c4"), (1, "#6c7a89")]), **stroke())
    s.add("rect", x=0, y=54, width=128, height=10, fill="#56616e", **stroke())
    save(s, "level/spikes", (0.5, 1.0), "static metal spikes, tiles side by side")


def main():
    for i in range(6):
        coin(i)
    key()
    life()
    chest()
    balloon()
    shield()
    hidden_block_pickup()
    hidden_blocks()
    pet_xp()
    freeze()
    mushroom()
    door("door_closed", "exit door, closed", 0.0)
    for i in range(4):
        door(f"door_opening_{i}", "door opening, 4 frames (stars are computed on the first)", (i + 1) / 5)
    door("door_open", "exit door, open", 1.0)
    breaking_block("breaking_block", "breaking block, intact", 0)
    breaking_block("breaking_block_crack", "breaking block, cracking (counting down)", 1)
    breaking_block("breaking_block_break_0", "breaking block falls apart 1/2", 2)
    breaking_block("breaking_block_break_1", "breaking block falls apart 2/2", 3)
    volcano("volcano_0", "volcano vent, smoke loop 2 frames", 0)
    volcano("volcano_1", "volcano vent, smoke loop 2 frames", 1)
    for i in range(4):
        water_surface(i)
    water_fill()
    fall_zone()
    plank_platform("platform_wood", "plain wooden platform, 3 units", 384)
    plank_platform("platform_spikes_base", "base of the wooden-spikes platform, 2 units", 256, "#a0673a")
    stone_platform("platform_moving", "horizontal/vertical moving platform, 2 units", 256)
    stone_platform("platform_circle", "circling platform, 1.5 units", 192, "#b39ddb")
    for i in range(3):
        conveyor(f"conveyor_left_{i}", "conveyor pushing left, 3-frame loop", -1, i)
        conveyor(f"conveyor_right_{i}", "conveyor pushing right, 3-frame loop", 1, i)
    wooden_spikes("wooden_spikes_down", "wooden spikes retracted (state WoodenSpikesDown)", 0.0)
    wooden_spikes("wooden_spikes_mid", "wooden spikes half way (between the states)", 0.5)
    wooden_spikes("wooden_spikes_up", "wooden spikes raised (state WoodenSpikesUp)", 1.0)
    spikes()


if __name__ == "__main__":
    main()
