"""Level HUD pieces, sized in canvas pixels of the 1920x1080 reference layout.

UI art is drawn larger than world art, so its outline is 5 px (what 3 px at
128 px per unit looks like at the size a button is shown).
"""
import math

from gen_level import question_d, shield_shape, snowflake_d, sparkle
from svglib import OUTLINE, Svg, darken, heart_d, highlight, lighten, n, poly_d, rounded_poly_d, save, shade, \
    star_points, stroke

UW = 5  # UI outline width


def ui_stroke(w=UW):
    return stroke(w)


# ---------------------------------------------------------------- small icons

def hearts():
    for full in (True, False):
        s = Svg(96, 96)
        if full:
            s.add("path", d=heart_d(48, 50, 38), fill=shade(s, "#ff4d6d", 10, 12, 76, 76), **ui_stroke())
            highlight(s, 30, 32, 11, 7)
        else:
            s.add("path", d=heart_d(48, 50, 38), fill="#3b4a5c", fill_opacity=0.55, **ui_stroke())
            s.add("path", d=heart_d(48, 50, 26), fill="none", stroke="#8a98a8", stroke_width=3,
                  stroke_opacity=0.7)
        save(s, "hud/heart_" + ("full" if full else "empty"), (0.5, 0.5), "life heart " + ("full" if full else "empty"), ui=True)


def key_icon(s, cx, cy, sz, fill, outline=OUTLINE, w=UW):
    with s.g(transform=f"translate({n(cx)} {n(cy)}) rotate(-35) scale({n(sz / 50)})"):
        s.add("path", d="M-8 -7 L36 -7 L36 7 L30 7 L30 15 L22 15 L22 7 L16 7 L16 13 L8 13 L8 7 L-8 7 Z",
              fill=fill, stroke=outline, stroke_width=w * 50 / sz, stroke_linejoin="round")
        s.add("circle", cx=-20, cy=0, r=17, fill=fill, stroke=outline, stroke_width=w * 50 / sz)
        s.add("circle", cx=-20, cy=0, r=6.5, fill="#2c3a47", stroke=outline, stroke_width=w * 40 / sz)


def key_slots():
    for got in (False, True):
        s = Svg(112, 112)
        s.add("circle", cx=56, cy=56, r=50, fill="#1d2b3a", fill_opacity=0.45, **ui_stroke())
        s.add("circle", cx=56, cy=56, r=42, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.25)
        if got:
            key_icon(s, 58, 58, 46, s.linear(20, 30, 90, 90, [(0, "#fff1a8"), (0.5, "#ffc83d"), (1, "#d99a0e")]))
            sparkle(s, 88, 24, 10)
        else:
            key_icon(s, 58, 58, 46, "#5b6b7d", outline="#8a98a8", w=3)
        save(s, "hud/key_slot_" + ("collected" if got else "empty"), (0.5, 0.5),
             "key slot, " + ("key collected" if got else "no key yet"), ui=True)


def coin_icon():
    s = Svg(80, 80)
    s.add("circle", cx=42, cy=42, r=34, fill="#c7901a", **ui_stroke())
    s.add("circle", cx=38, cy=38, r=34, fill=shade(s, "#ffc83d", 4, 4, 68, 68), **ui_stroke())
    s.add("circle", cx=38, cy=38, r=24, fill="none", stroke="#d99a0e", stroke_width=3)
    s.add("path", d=poly_d(star_points(38, 39, 15, 7)), fill="#fff1a8", stroke="#d99a0e", stroke_width=2.5,
          stroke_linejoin="round")
    highlight(s, 24, 20, 9, 5)
    save(s, "hud/coin_icon", (0.5, 0.5), "coin counter icon", ui=True)


# ---------------------------------------------------------------- buttons

def button_base(s, size, base, ring=True):
    c = size / 2
    r = c - 6
    s.add("circle", cx=c, cy=c + 5, r=r, fill=darken(base, 0.45), **ui_stroke())
    s.add("circle", cx=c, cy=c, r=r, fill=s.radial(c - r * 0.35, c - r * 0.45, r * 1.7,
                                                    [(0, lighten(base, 0.45)), (0.5, base), (1, darken(base, 0.25))]),
          **ui_stroke())
    if ring:
        s.add("circle", cx=c, cy=c, r=r - 9, fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.3)
    highlight(s, c - r * 0.42, c - r * 0.5, r * 0.3, r * 0.15, opacity=0.8)
    return c, r


def icon_path(s, d, fill="#ffffff", w=UW):
    s.add("path", d=d, fill=fill, **stroke(w))


def arrow_d(c, sz, direction):
    """A chunky arrow pointing left (-1) or right (+1) centred on (c, c)."""
    pts = [(-1.0, 0), (-0.1, -0.8), (-0.1, -0.36), (0.85, -0.36), (0.85, 0.36), (-0.1, 0.36), (-0.1, 0.8)]
    return rounded_poly_d([(c - direction * x * sz, c + y * sz) for x, y in pts], sz * 0.12)


def up_d(c, sz):
    pts = [(0, -1.0), (0.8, -0.1), (0.36, -0.1), (0.36, 0.85), (-0.36, 0.85), (-0.36, -0.1), (-0.8, -0.1)]
    return rounded_poly_d([(c + x * sz, c + y * sz) for x, y in pts], sz * 0.12)


def button(name, note, base, draw_icon, size=192):
    s = Svg(size, size + 6)
    c, r = button_base(s, size, base)
    draw_icon(s, c, r)
    save(s, "hud/" + name, (0.5, 0.5), note, ui=True)


def bubble_icon(s, c, r):
    s.add("circle", cx=c + 4, cy=c + 2, r=r * 0.42, fill=s.radial(c, c, r * 0.45, [(0, "#ffffff", 0.5),
                                                                                   (1, "#bff3ff", 0.95)]), **ui_stroke())
    s.add("path", d=f"M{n(c - r * 0.26)} {n(c + 2)} A{n(r * 0.3)} {n(r * 0.3)} 0 0 1 {n(c + 2)} {n(c - r * 0.26)}",
          fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round")
    s.add("circle", cx=c - r * 0.45, cy=c + r * 0.4, r=r * 0.13, fill="#bff3ff", **ui_stroke(4))
    s.add("circle", cx=c + r * 0.5, cy=c - r * 0.45, r=r * 0.09, fill="#bff3ff", **ui_stroke(4))


def door_icon(s, c, r):
    w, h = r * 0.9, r * 1.15
    x0, y0 = c - w / 2, c - h / 2
    s.add("path", d=f"M{n(x0)} {n(y0 + h)} L{n(x0)} {n(y0 + w / 2)} A{n(w / 2)} {n(w / 2)} 0 0 1 {n(x0 + w)} {n(y0 + w / 2)} "
                    f"L{n(x0 + w)} {n(y0 + h)} Z", fill="#ffe9a8", **ui_stroke())
    s.add("path", d=f"M{n(x0)} {n(y0 + h)} L{n(x0)} {n(y0 + w / 2)} A{n(w / 2)} {n(w / 2)} 0 0 1 {n(x0 + w * 0.4)} "
                    f"{n(y0 + 4)} L{n(x0 + w * 0.4)} {n(y0 + h)} Z", fill="#b5773f", **ui_stroke())
    key_icon(s, c + r * 0.28, c + r * 0.34, 30, "#ffc83d", w=4)


def pause_icon(s, c, r):
    for dx in (-0.24, 0.24):
        s.add("rect", x=c + dx * r - r * 0.12, y=c - r * 0.42, width=r * 0.24, height=r * 0.84, rx=r * 0.08,
              fill="#ffffff", **ui_stroke())


def shop_icon(s, c, r):
    w, h = r * 0.95, r * 0.8
    x0, y0 = c - w / 2, c - h / 2 + r * 0.12
    s.add("path", d=f"M{n(c - w * 0.25)} {n(y0 + 4)} L{n(c - w * 0.25)} {n(y0 - h * 0.2)} "
                    f"A{n(w * 0.25)} {n(w * 0.25)} 0 0 1 {n(c + w * 0.25)} {n(y0 - h * 0.2)} L{n(c + w * 0.25)} {n(y0 + 4)}",
          fill="none", **ui_stroke(7))
    s.add("path", d=rounded_poly_d([(x0, y0), (x0 + w, y0), (x0 + w * 0.9, y0 + h), (x0 + w * 0.1, y0 + h)], 8),
          fill="#ffffff", **ui_stroke())
    s.add("circle", cx=c, cy=y0 + h * 0.5, r=r * 0.14, fill="#ffc83d", **ui_stroke(4))


def balloon_icon(s, c, r):
    s.add("path", d=f"M{n(c)} {n(c + r * 0.42)} Q{n(c - r * 0.15)} {n(c + r * 0.6)} {n(c + r * 0.05)} {n(c + r * 0.78)}",
          fill="none", **ui_stroke(4))
    rx, ry = r * 0.38, r * 0.46
    s.add("ellipse", cx=c, cy=c - r * 0.06, rx=rx, ry=ry, fill=shade(s, "#ff6fb5", c - rx, c - ry, 2 * rx, 2 * ry),
          **ui_stroke())
    s.add("path", d=f"M{n(c - 8)} {n(c + r * 0.48)} L{n(c)} {n(c + r * 0.38)} L{n(c + 8)} {n(c + r * 0.48)} Z",
          fill="#ff6fb5", **ui_stroke(4))
    highlight(s, c - rx * 0.4, c - ry * 0.45, rx * 0.25, ry * 0.16)


def block_icon(faded):
    def draw(s, c, r):
        w = r * 0.95
        x0 = c - w / 2
        s.add("rect", x=x0, y=x0, width=w, height=w, rx=14,
              fill="#ffffff" if faded else shade(s, "#a29bfe", x0, x0, w, w), fill_opacity=0.5 if faded else 1,
              **ui_stroke())
        s.add("path", d=question_d(c, c + 6, w * 0.3), fill="none",
              **stroke(9, "#ffffff" if not faded else "#9aa5b1"))
        s.add("circle", cx=c, cy=c + w * 0.32, r=5, fill="#ffffff" if not faded else "#9aa5b1")
        if faded:
            s.add("path", d=f"M{n(c + r * 0.1)} {n(c + r * 0.45)} l{n(r * 0.18)} {n(r * 0.18)} l{n(r * 0.36)} {n(-r * 0.4)}",
                  fill="none", **stroke(14))
            s.add("path", d=f"M{n(c + r * 0.1)} {n(c + r * 0.45)} l{n(r * 0.18)} {n(r * 0.18)} l{n(r * 0.36)} {n(-r * 0.4)}",
                  fill="none", **stroke(7, "#7bed9f"))
    return draw


def buttons():
    blue = "#3fa9f5"
    button("button_left", "move left", blue, lambda s, c, r: icon_path(s, arrow_d(c, r * 0.55, -1)))
    button("button_right", "move right", blue, lambda s, c, r: icon_path(s, arrow_d(c, r * 0.55, 1)))
    button("button_jump", "jump", "#2ed573", lambda s, c, r: icon_path(s, up_d(c, r * 0.55)))
    button("button_fire", "fire a bubble (spriteFireButton)", "#ff6b9a", bubble_icon)
    button("button_open_door", "fire button while at the door (spriteOpenDoorButton)", "#ffa502", door_icon)
    button("button_pause", "pause", "#ffc83d", pause_icon, size=128)
    button("button_shop", "small shop", "#2ed573", shop_icon, size=128)
    button("button_shield", "use a shield power-up", "#5352ed", lambda s, c, r: shield_shape(s, c, c, r * 0.52))
    button("button_balloon", "use a balloon power-up", "#5352ed", balloon_icon)
    button("button_hidden_block", "use the hidden-block power-up", "#5352ed", block_icon(False))
    button("button_hidden_block_used", "hidden-block power-up already used here (spriteUsedHiddenBlockButton)",
           "#8395a7", block_icon(True))


def home_icon(s, c, r):
    w = r * 0.5
    icon_path(s, rounded_poly_d([(c, c - w * 1.05), (c + w * 1.1, c - w * 0.05), (c + w * 0.8, c - w * 0.05),
                                 (c + w * 0.8, c + w * 0.85), (c - w * 0.8, c + w * 0.85), (c - w * 0.8, c - w * 0.05),
                                 (c - w * 1.1, c - w * 0.05)], 6))
    s.add("rect", x=c - w * 0.22, y=c + w * 0.3, width=w * 0.44, height=w * 0.55, rx=4, fill="#3fa9f5", **ui_stroke(4))


def replay_icon(s, c, r):
    rr = r * 0.42
    a0, a1 = math.radians(-60), math.radians(220)
    d = (f"M{n(c + rr * math.cos(a0))} {n(c + rr * math.sin(a0))} "
         f"A{n(rr)} {n(rr)} 0 1 1 {n(c + rr * math.cos(a1))} {n(c + rr * math.sin(a1))}")
    s.add("path", d=d, fill="none", **stroke(UW * 2 + 12))
    s.add("path", d=d, fill="none", **stroke(12, "#ffffff"))
    tx, ty = c + rr * math.cos(a0), c + rr * math.sin(a0)
    icon_path(s, poly_d([(tx - 22, ty - 14), (tx + 14, ty - 20), (tx + 2, ty + 16)]))


def next_icon(s, c, r):
    w = r * 0.45
    for dx in (-w * 0.45, w * 0.45):
        icon_path(s, rounded_poly_d([(c + dx - w * 0.55, c - w * 0.8), (c + dx + w * 0.6, c),
                                     (c + dx - w * 0.55, c + w * 0.8)], 8))


def play_icon(s, c, r):
    w = r * 0.5
    icon_path(s, rounded_poly_d([(c - w * 0.6, c - w * 0.9), (c + w * 0.9, c), (c - w * 0.6, c + w * 0.9)], 10))


def close_icon(s, c, r):
    w = r * 0.38
    for d in (f"M{n(c - w)} {n(c - w)} L{n(c + w)} {n(c + w)}", f"M{n(c + w)} {n(c - w)} L{n(c - w)} {n(c + w)}"):
        s.add("path", d=d, fill="none", **stroke(UW * 2 + 12))
    for d in (f"M{n(c - w)} {n(c - w)} L{n(c + w)} {n(c + w)}", f"M{n(c + w)} {n(c - w)} L{n(c - w)} {n(c + w)}"):
        s.add("path", d=d, fill="none", **stroke(12, "#ffffff"))


def video_icon(s, c, r):
    w = r * 0.5
    s.add("rect", x=c - w * 1.1, y=c - w * 0.7, width=w * 1.5, height=w * 1.4, rx=12, fill="#ffffff", **ui_stroke())
    icon_path(s, rounded_poly_d([(c + w * 0.35, c - w * 0.1), (c + w * 1.1, c - w * 0.6), (c + w * 1.1, c + w * 0.6),
                                 (c + w * 0.35, c + w * 0.1)], 6))
    icon_path(s, poly_d([(c - w * 0.6, c - w * 0.35), (c - w * 0.05, c), (c - w * 0.6, c + w * 0.35)]), fill="#ff4757",
              w=3)


def dialog_buttons():
    button("button_home", "go to the level map", "#3fa9f5", home_icon, size=160)
    button("button_replay", "replay the level", "#ffa502", replay_icon, size=160)
    button("button_next", "next level", "#2ed573", next_icon, size=160)
    button("button_resume", "resume (pause dialog)", "#2ed573", play_icon, size=160)
    button("button_close", "close a dialog", "#ff4757", close_icon, size=96)
    button("button_watch_ad", "watch an advert for an extra life", "#ff6b9a", video_icon, size=160)


def guide_icons():
    """The pet guide's arrow (points along +x; it turns about its pivot) and its two end badges."""
    s = Svg(128, 64)
    d = rounded_poly_d([(22, 22), (78, 22), (78, 6), (122, 32), (78, 58), (78, 42), (22, 42)], 5)
    s.add("path", d=d, fill=s.linear(0, 6, 0, 58, [(0, "#fff1a8"), (0.5, "#ffc83d"), (1, "#e09b1f")]), **stroke(3))
    s.add("circle", cx=14, cy=32, r=10, fill="#ffffff", **stroke(3))
    highlight(s, 44, 27, 14, 3, rot=0)
    save(s, "level/guide_arrow", (14 / 128, 0.5), "pet guide arrow in the level (world sprite, 1x0.5 units), "
         "points along +x; pivot at the dot it turns about")
    for ok in (True, False):
        s = Svg(64, 64)
        s.add("circle", cx=32, cy=32, r=28, fill=shade(s, "#2ed573" if ok else "#8395a7", 4, 4, 56, 56), **stroke(3))
        if ok:
            s.add("path", d="M18 33 L28 43 L46 22", fill="none", **stroke(12))
            s.add("path", d="M18 33 L28 43 L46 22", fill="none", **stroke(6, "#ffffff"))
        else:
            for d in ("M21 21 L43 43", "M43 21 L21 43"):
                s.add("path", d=d, fill="none", **stroke(12))
                s.add("path", d=d, fill="none", **stroke(6, "#ffffff"))
        highlight(s, 22, 20, 8, 4)
        save(s, "level/guide_" + ("finished" if ok else "not_available"), (0.5, 0.5),
             "pet guide badge: target " + ("dealt with (Finished)" if ok else "not in this level")
             + " (world sprite, 0.5 units)")


# ---------------------------------------------------------------- panels, stars, ribbon, toast

def panel():
    w, h = 960, 720
    s = Svg(w, h)
    s.add("rect", x=8, y=16, width=w - 16, height=h - 20, rx=56, fill="#1d2b3a", fill_opacity=0.35)
    s.add("rect", x=4, y=4, width=w - 8, height=h - 16, rx=56, fill=s.linear(0, 0, 0, h, [(0, "#fff8e7"),
                                                                                          (1, "#f5deb3")]),
          **ui_stroke(6))
    s.add("rect", x=28, y=28, width=w - 56, height=h - 64, rx=38, fill="none", stroke="#e0b97a", stroke_width=5,
          stroke_dasharray="2 16", stroke_linecap="round")
    s.add("path", d=f"M4 152 L4 60 Q4 4 60 4 L{w - 60} 4 Q{w - 4} 4 {w - 4} 60 L{w - 4} 152 Z",
          fill=s.linear(0, 0, 0, 152, [(0, "#7ed6ff"), (1, "#3fa9f5")]), **ui_stroke(6))
    highlight(s, 220, 44, 160, 16, rot=0, opacity=0.6)
    save(s, "hud/panel", (0.5, 0.5), "dialog background with a title band; nine-slice margins 64 px (title 152)",
         ui=True)


def star(full):
    s = Svg(128, 128)
    pts = star_points(64, 68, 58, 26)
    d = rounded_poly_d(pts, 7)
    if full:
        s.add("path", d=d, fill=shade(s, "#ffc83d", 6, 10, 116, 116), **ui_stroke())
        s.add("path", d=rounded_poly_d(star_points(64, 68, 38, 17), 5), fill="none", stroke="#fff1a8",
              stroke_width=4, stroke_opacity=0.8)
        highlight(s, 46, 48, 12, 7)
    else:
        s.add("path", d=d, fill="#3b4a5c", fill_opacity=0.5, **ui_stroke())
        s.add("path", d=rounded_poly_d(star_points(64, 68, 38, 17), 5), fill="none", stroke="#8a98a8",
              stroke_width=3, stroke_opacity=0.6)
    save(s, "hud/star_" + ("full" if full else "empty"), (0.5, 0.5), "result star " + ("earned" if full else "not earned"),
         ui=True)


def ribbon():
    w, h = 720, 168
    s = Svg(w, h)
    red = "#ff4757"
    for sgn in (-1, 1):
        x_in = w / 2 + sgn * 250
        x_out = w / 2 + sgn * 352
        s.add("path", d=poly_d([(x_in, 48), (x_out, 48), (x_out - sgn * 34, 100), (x_out, 152), (x_in, 152)]),
              fill=darken(red, 0.2), **ui_stroke())
        s.add("path", d=poly_d([(w / 2 + sgn * 290, 128), (w / 2 + sgn * 250, 152), (w / 2 + sgn * 250, 128)]),
              fill=darken(red, 0.5), **ui_stroke(4))
    s.add("path", d=f"M{w / 2 - 290} 24 Q{w / 2} 0 {w / 2 + 290} 24 L{w / 2 + 290} 128 Q{w / 2} 104 {w / 2 - 290} 128 Z",
          fill=s.linear(0, 10, 0, 128, [(0, lighten(red, 0.3)), (0.5, red), (1, darken(red, 0.15))]), **ui_stroke())
    s.add("path", d=f"M{w / 2 - 270} 38 Q{w / 2} 16 {w / 2 + 270} 38", fill="none", stroke="#ffffff", stroke_width=5,
          stroke_opacity=0.45, stroke_linecap="round")
    save(s, "hud/ribbon", (0.5, 0.5), "title ribbon for result dialogs (text goes on it in the UI)", ui=True)


def pill(name, note, w, h, fill, opacity, border="#ffffff", corner=None):
    s = Svg(w, h)
    r = (h - 6) / 2 if corner is None else corner
    s.add("rect", x=3, y=3, width=w - 6, height=h - 6, rx=r, fill=fill, fill_opacity=opacity,
          **ui_stroke(5))
    s.add("rect", x=12, y=12, width=w - 24, height=h - 24, rx=r - 9, fill="none", stroke=border,
          stroke_width=3, stroke_opacity=0.35)
    save(s, "hud/" + name, (0.5, 0.5), note, ui=True)


def timer_panel():
    w, h = 320, 112
    s = Svg(w, h)
    s.add("rect", x=3, y=3, width=w - 6, height=h - 6, rx=53, fill="#1d2b3a", fill_opacity=0.6, **ui_stroke())
    c = 56
    s.add("circle", cx=c, cy=h / 2, r=34, fill=shade(s, "#ffffff", c - 34, 22, 68, 68), **ui_stroke())
    s.add("path", d=f"M{c} {h / 2 - 20} L{c} {h / 2} L{c + 14} {h / 2 + 8}", fill="none", **ui_stroke(6))
    s.add("rect", x=c - 8, y=h / 2 - 46, width=16, height=10, rx=3, fill="#ff4757", **ui_stroke(4))
    save(s, "hud/timer_panel", (0.5, 0.5), "bonus countdown background; the time text sits right of the clock",
         ui=True)


def secret_icons():
    for found in (True, False):
        s = Svg(128, 128)
        paper = "#fff1c9" if found else "#8a98a8"
        d = "M14 28 L46 16 L82 28 L114 16 L114 100 L82 112 L46 100 L14 112 Z"
        s.add("path", d=d, fill=shade(s, paper, 14, 16, 100, 96) if found else paper,
              fill_opacity=1 if found else 0.6, **ui_stroke())
        for x in (46, 82):
            s.add("line", x1=x, y1=16 if x == 46 else 28, x2=x, y2=100 if x == 46 else 112,
                  stroke=darken(paper, 0.25), stroke_width=3)
        s.add("path", d="M26 90 Q40 70 54 78 Q70 86 78 60", fill="none",
              stroke="#c0392b" if found else "#5b6b7d", stroke_width=4, stroke_dasharray="6 8",
              stroke_linecap="round")
        if found:
            s.add("path", d="M84 44 L100 60 M100 44 L84 60", fill="none", **stroke(10))
            s.add("path", d="M84 44 L100 60 M100 44 L84 60", fill="none", **stroke(6, "#e74c3c"))
            sparkle(s, 110, 18, 11, "#ffe066")
        else:
            s.add("path", d=question_d(92, 60, 18), fill="none", **stroke(8, "#3b4a5c"))
            s.add("circle", cx=92, cy=76, r=4, fill="#3b4a5c")
        save(s, "hud/secret_" + ("found" if found else "not_found"), (0.5, 0.5),
             "secret area " + ("found" if found else "not found") + " (result dialog)", ui=True)


# ---------------------------------------------------------------- screen overlays

def freeze_overlay():
    w, h = 1920, 1080
    s = Svg(w, h)
    s.add("rect", x=0, y=0, width=w, height=h,
          fill=s.radial(0, 0, 1, [(0, "#dff7ff", 0), (0.62, "#bfefff", 0.05), (0.85, "#a8e6ff", 0.45),
                                  (1, "#e8fbff", 0.85)],
                        transform=f"translate({w / 2} {h / 2}) scale({w * 0.62} {h * 0.7})"))
    flakes = [(90, 90, 70), (260, 60, 34), (60, 280, 40), (1830, 100, 64), (1660, 60, 30), (1860, 300, 36),
              (100, 990, 60), (300, 1030, 30), (1820, 980, 70), (1600, 1030, 34), (960, 40, 28), (960, 1044, 26)]
    for (x, y, r) in flakes:
        d = snowflake_d(x, y, r)
        s.add("path", d=d, fill="none", stroke="#7fcfee", stroke_width=max(6, r * 0.22), stroke_linecap="round",
              stroke_opacity=0.7)
        s.add("path", d=d, fill="none", stroke="#ffffff", stroke_width=max(3, r * 0.1), stroke_linecap="round",
              stroke_opacity=0.95)
    save(s, "hud/freeze_overlay", (0.5, 0.5), "full-screen frost while enemies are frozen", ui=True)


def mushroom_overlay():
    w, h = 1920, 1080
    s = Svg(w, h)
    s.add("rect", x=0, y=0, width=w, height=h,
          fill=s.radial(0, 0, 1, [(0, "#c77dff", 0), (0.6, "#c77dff", 0.06), (0.85, "#9b4dca", 0.4),
                                  (1, "#6a1b9a", 0.7)],
                        transform=f"translate({w / 2} {h / 2}) scale({w * 0.62} {h * 0.7})"))
    # swirls in the corners
    for (cx, cy, r, k) in ((140, 140, 110, 1), (1780, 140, 110, -1), (140, 940, 110, -1), (1780, 940, 110, 1)):
        pts = []
        for i in range(60):
            a = k * i * 0.3
            rad = r * i / 60
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
        d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)
        s.add("path", d=d, fill="none", stroke="#e0aaff", stroke_width=12, stroke_linecap="round", stroke_opacity=0.6)
    for (x, y, r) in ((320, 80, 14), (420, 160, 9), (1600, 70, 12), (1500, 170, 8), (260, 1000, 12), (1660, 1010, 14),
                      (60, 540, 12), (1860, 540, 12)):
        s.add("circle", cx=x, cy=y, r=r, fill="#b8f25a", fill_opacity=0.75, stroke="#6a1b9a", stroke_width=3)
    save(s, "hud/mushroom_overlay", (0.5, 0.5), "full-screen haze while left and right are swapped", ui=True)


def main():
    hearts()
    key_slots()
    coin_icon()
    buttons()
    dialog_buttons()
    guide_icons()
    panel()
    star(True)
    star(False)
    ribbon()
    pill("toast", "toast message background (text on top in the UI)", 720, 112, "#1d2b3a", 0.75)
    pill("hint_panel", "a few lines of help over the level (the keys for a new player)", 1240, 200, "#1d2b3a", 0.8,
         corner=48)
    pill("counter_panel", "background of a counter (coins, power-ups) beside its icon", 280, 96, "#1d2b3a", 0.5)
    timer_panel()
    secret_icons()
    freeze_overlay()
    mushroom_overlay()


if __name__ == "__main__":
    main()
