"""The log, the flying enemies and the mechanical hazards.

Like the other enemies they face left. Flyers have their pivot at the body's
middle; the log stands on its feet. Hazards are drawn pointing up or centred on
the point they turn about.
"""
import math

from gen_enemies import D, angry_eyes, blob, body_fill, fangs, foot
from svglib import OUTLINE, SW, Svg, darken, eye, highlight, lighten, line, n, poly_d, rounded_poly_d, save, \
    spiral_eye, stroke

# ---------------------------------------------------------------- log

BARK = "#a0683a"


def log(name, note, phase=None, look_up=False, trapped=False):
    s = Svg(176, 128)
    cx, fy = 88, 120
    p = 2 * math.pi * (phase or 0)
    bob = -abs(math.sin(p)) * 4 if phase is not None else 0
    legs = [(-40, 0), (-12, math.pi), (16, 0), (44, math.pi)]
    for dx, off in legs:
        lift = max(0, math.sin(p + off)) * 8 if phase is not None else 0
        swing = 8 * math.cos(p + off) if phase is not None else 0
        foot(s, cx + dx + swing, fy - 6 - lift, darken(BARK, 0.35), rx=12, ry=8)
    with s.g(transform=f"translate(0 {n(bob)})"):
        s.add("rect", x=cx - 70, y=46, width=140, height=62, rx=30,
              fill=s.linear(0, 46, 0, 108, [(0, lighten(BARK, 0.35)), (0.5, BARK), (1, darken(BARK, 0.3))]),
              **stroke())
        for k in range(3):
            x = cx - 30 + k * 30
            s.add("path", d=f"M{x} 56 Q{x + 8} 77 {x} 98", fill="none", stroke=darken(BARK, 0.35), stroke_width=3,
                  stroke_linecap="round")
        # cut end at the front, with rings
        ex = cx + D * 64
        s.add("ellipse", cx=ex, cy=77, rx=22, ry=31, fill=s.radial(ex, 77, 30, [(0, "#f7dba7"), (1, "#d9a866")]),
              **stroke())
        for r in (8, 15):
            s.add("ellipse", cx=ex, cy=77, rx=r * 0.7, ry=r, fill="none", stroke="#b98a4e", stroke_width=2.5)
        # a leafy sprig on top
        s.add("path", d=f"M{cx + 20} 48 Q{cx + 24} 30 {cx + 36} 24 Q{cx + 34} 40 {cx + 20} 48 Z", fill="#5cc95a",
              **stroke())
        look = (-0.2, -0.55) if look_up else (-0.45, 0.05)
        if trapped:
            for k, exx in enumerate((cx - 22, cx + 4)):
                spiral_eye(s, exx, 70, 11)
        else:
            eye(s, cx - 22, 70 - (4 if look_up else 0), 12, look=look, pupil=0.5)
            eye(s, cx + 4, 70 - (4 if look_up else 0), 11, look=look, pupil=0.5)
        if not look_up and not trapped:
            s.add("path", d=f"M{cx - 36} 54 L{cx - 12} 60 M{cx - 6} 60 L{cx + 16} 55", fill="none", **stroke(SW * 1.4))
        s.add("path", d=f"M{cx - 24} 92 Q{cx - 10} {100 if not look_up else 88} {cx + 4} 92", fill="none", **stroke())
        highlight(s, cx - 40, 56, 20, 5, rot=0)
    save(s, "enemies/" + name, (0.5, (fy + 2) / 128), note)


# ---------------------------------------------------------------- flyers

def wing(s, x, y, length, angle, color="#dff6ff", opacity=0.85):
    with s.g(transform=f"rotate({n(angle)} {n(x)} {n(y)})"):
        s.add("ellipse", cx=x, cy=y - length / 2, rx=length * 0.28, ry=length / 2, fill=color,
              fill_opacity=opacity, **stroke(SW * 0.8))
        s.add("path", d=f"M{n(x)} {n(y - 4)} L{n(x)} {n(y - length * 0.85)}", fill="none",
              stroke="#9fc7db", stroke_width=2)


def mosquito(name, note, k=0, trapped=False):
    s = Svg(144, 136)
    cx, cy = 76, 80
    flap = [(-30, 30), (-70, 10)][k] if not trapped else (-10, 10)
    wing(s, cx + 10, cy - 18, 50, flap[0] + 25)
    # legs
    for dx in (-10, 6, 22):
        s.add("path", d=f"M{cx + dx} {cy + 14} l{-6 + dx * 0.2} 22 l-6 10", fill="none", **stroke(SW * 0.9))
    blob(s, cx + 24, cy + 4, 26, 18, "#c0504d")
    for k2 in range(3):
        s.add("path", d=f"M{cx + 12 + k2 * 10} {cy - 12} Q{cx + 16 + k2 * 10} {cy + 4} {cx + 12 + k2 * 10} {cy + 20}",
              fill="none", stroke="#7d2e2c", stroke_width=3, stroke_linecap="round")
    blob(s, cx - 18, cy - 4, 22, 20, "#8e6bb8")
    # the long nose points forward
    s.add("path", d=f"M{cx - 36} {cy + 2} L{cx - 68} {cy + 14}", fill="none", **stroke(SW * 1.6))
    if trapped:
        spiral_eye(s, cx - 24, cy - 8, 9)
    else:
        eye(s, cx - 24, cy - 8, 10, look=(-0.4, 0.1), pupil=0.55)
        s.add("path", d=f"M{cx - 36} {cy - 22} L{cx - 14} {cy - 16}", fill="none", **stroke(SW * 1.3))
    wing(s, cx + 2, cy - 18, 56, flap[1] - 5)
    save(s, "enemies/" + name, (0.5, cy / 136), note)


PTERO = "#4fa3a5"


def pterodactyl(name, note, k=0, trapped=False):
    s = Svg(224, 160)
    cx, cy = 112, 84
    up = [-40, 0, 30][k] if not trapped else 10
    # far wing
    wing_d = lambda sgn, a: (f"M{cx + sgn * 10} {cy - 6} Q{cx + sgn * 50} {cy - 40 + a} {cx + sgn * 100} {cy - 20 + a * 1.6} "
                             f"Q{cx + sgn * 70} {cy + 4 + a * 0.6} {cx + sgn * 50} {cy + 8 + a * 0.4} "
                             f"Q{cx + sgn * 30} {cy + 2} {cx + sgn * 10} {cy + 12} Z")
    s.add("path", d=wing_d(1, up), fill=body_fill(s, darken(PTERO, 0.15), cx, cy, 100, 40), **stroke())
    blob(s, cx, cy + 6, 34, 24, PTERO)
    s.add("ellipse", cx=cx + 2, cy=cy + 14, rx=20, ry=10, fill="#f2d49b", fill_opacity=0.9)
    # head with crest and beak facing left
    hx, hy = cx - 38, cy - 16
    s.add("path", d=f"M{hx + 10} {hy - 8} L{hx + 40} {hy - 30} L{hx + 18} {hy + 2} Z", fill=darken(PTERO, 0.2), **stroke())
    s.add("path", d=f"M{hx - 6} {hy + 2} L{hx - 50} {hy + 12} L{hx - 4} {hy + 16} Z", fill="#ffc83d", **stroke())
    blob(s, hx, hy, 20, 17, PTERO, shine=False)
    if trapped:
        spiral_eye(s, hx - 4, hy - 3, 8)
    else:
        eye(s, hx - 4, hy - 3, 8, look=(-0.4, 0.1), pupil=0.55)
        s.add("path", d=f"M{hx - 16} {hy - 14} L{hx + 4} {hy - 10}", fill="none", **stroke(SW * 1.3))
    # feet tucked under
    for dx in (-4, 12):
        s.add("path", d=f"M{cx + dx} {cy + 28} l-4 12 m4 -12 l4 12", fill="none", **stroke(SW))
    s.add("path", d=wing_d(-1, up * 0.6) if False else wing_d(1, up + 14).replace(f"{cx + 10} {cy - 6}", f"{cx} {cy}"),
          fill=body_fill(s, PTERO, cx, cy, 100, 40), **stroke())
    save(s, "enemies/" + name, (0.5, cy / 160), note)


SLIME = "#8bd450"


def slime_fly(name, note, k=0, trapped=False):
    s = Svg(144, 152)
    cx, cy = 72, 80
    flap = [-25, -65][k] if not trapped else -15
    wing(s, cx + 12, cy - 22, 46, flap + 20)
    # drippy body
    s.add("path", d=f"M{cx - 40} {cy} Q{cx - 42} {cy - 40} {cx} {cy - 40} Q{cx + 42} {cy - 40} {cx + 40} {cy} "
                    f"Q{cx + 40} {cy + 26} {cx + 24} {cy + 30} Q{cx + 20} {cy + 48} {cx + 12} {cy + 30} "
                    f"Q{cx} {cy + 34} {cx - 10} {cy + 32} Q{cx - 16} {cy + 54} {cx - 22} {cy + 30} "
                    f"Q{cx - 40} {cy + 24} {cx - 40} {cy} Z", fill=body_fill(s, SLIME, cx, cy, 42, 42), **stroke())
    highlight(s, cx - 18, cy - 24, 12, 7)
    if trapped:
        spiral_eye(s, cx - 14, cy - 6, 10)
        spiral_eye(s, cx + 10, cy - 6, 9)
    else:
        angry_eyes(s, cx + D * 2, cy - 6, 24, 10)
    fangs(s, cx - 2, cy + 14, 10, open_=trapped)
    wing(s, cx + 2, cy - 22, 50, flap - 5)
    save(s, "enemies/" + name, (0.5, cy / 152), note)


def slime_drop():
    s = Svg(48, 64)
    s.add("path", d="M24 4 Q30 24 40 38 Q44 58 24 60 Q4 58 8 38 Q18 24 24 4 Z", fill=body_fill(s, SLIME, 24, 40, 18, 22),
          **stroke())
    highlight(s, 18, 36, 5, 8, rot=10)
    save(s, "enemies/slime_drop", (0.5, 0.5), "slime drop falling from the slime fly")


def slime_puddle(name, note, t=1.0):
    s = Svg(192, 48)
    w = 88 * t
    c = 96
    s.add("path", d=f"M{n(c - w)} 40 Q{n(c - w)} 22 {n(c - w * 0.6)} 20 Q{n(c - w * 0.4)} 8 {n(c - w * 0.1)} 16 "
                    f"Q{n(c + w * 0.2)} 6 {n(c + w * 0.5)} 18 Q{n(c + w)} 18 {n(c + w)} 40 Z",
          fill=s.linear(0, 8, 0, 40, [(0, lighten(SLIME, 0.3)), (1, darken(SLIME, 0.2))]), **stroke())
    for (x, r) in ((c - w * 0.4, 5 * t), (c + w * 0.3, 4 * t)):
        s.add("circle", cx=x, cy=28, r=max(r, 1), fill="#ffffff", fill_opacity=0.55)
    save(s, "enemies/" + name, (0.5, 40 / 48), note)


# ---------------------------------------------------------------- hazards

def saw():
    s = Svg(160, 160)
    c, R = 80, 72
    pts = []
    teeth = 16
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = a0 + 2 * math.pi / teeth * 0.55
        pts.append((c + (R - 14) * math.cos(a0), c + (R - 14) * math.sin(a0)))
        pts.append((c + R * math.cos(a1), c + R * math.sin(a1)))
    s.add("path", d=poly_d(pts), fill=s.radial(c - 20, c - 24, 90, [(0, "#f4f7fa"), (0.6, "#b2bec3"), (1, "#6c7a89")]),
          **stroke())
    s.add("circle", cx=c, cy=c, r=42, fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.5)
    for k in range(4):
        a = math.radians(45 + 90 * k)
        s.add("circle", cx=c + 26 * math.cos(a), cy=c + 26 * math.sin(a), r=6, fill="#56616e")
    s.add("circle", cx=c, cy=c, r=14, fill=s.radial(c - 4, c - 4, 16, [(0, "#ffd166"), (1, "#e09b1f")]), **stroke())
    highlight(s, c - 34, c - 38, 16, 8)
    save(s, "enemies/saw", (0.5, 0.5), "circular saw blade; the game spins it")


def mace():
    s = Svg(160, 160)
    c = 80
    for i in range(8):
        a = math.radians(i * 45)
        bx, by = c + math.cos(a) * 40, c + math.sin(a) * 40
        tx, ty = c + math.cos(a) * 74, c + math.sin(a) * 74
        nx, ny = -math.sin(a) * 11, math.cos(a) * 11
        s.add("path", d=poly_d([(bx - nx, by - ny), (tx, ty), (bx + nx, by + ny)]),
              fill=s.linear(bx, by, tx, ty, [(0, "#aab7c4"), (1, "#eef2f5")]), **stroke())
    s.add("circle", cx=c, cy=c, r=46, fill=s.radial(c - 16, c - 18, 64, [(0, "#8d99a6"), (0.6, "#56616e"),
                                                                       (1, "#2c3a47")]), **stroke())
    highlight(s, c - 18, c - 20, 14, 8)
    save(s, "enemies/mace_ball", (0.5, 0.5), "spiked mace ball")
    s = Svg(32, 128)
    for k in range(4):
        y = 2 + k * 32
        s.add("rect", x=8, y=y, width=16, height=28, rx=8, fill="none", stroke=OUTLINE, stroke_width=9)
        s.add("rect", x=8, y=y, width=16, height=28, rx=8, fill="none", stroke="#aab7c4", stroke_width=4)
    save(s, "enemies/mace_chain", (0.5, 1.0), "mace chain, one unit long, repeats along its length")
    s = Svg(64, 64)
    s.add("circle", cx=32, cy=32, r=26, fill=s.radial(24, 22, 30, [(0, "#ffd166"), (1, "#c98b1a")]), **stroke())
    s.add("circle", cx=32, cy=32, r=9, fill=OUTLINE)
    save(s, "enemies/mace_pivot", (0.5, 0.5), "the bolt the mace turns about")


def flame_thrower():
    s = Svg(128, 128)
    s.add("rect", x=20, y=58, width=88, height=66, rx=12, fill=s.linear(20, 0, 108, 0, [(0, "#8d99a6"), (1, "#4b5563")]),
          **stroke())
    s.add("path", d="M36 60 L44 20 L84 20 L92 60 Z", fill=s.linear(36, 0, 92, 0, [(0, "#c5ccd3"), (1, "#6c7a89")]),
          **stroke())
    s.add("rect", x=40, y=8, width=48, height=16, rx=5, fill="#2c3a47", **stroke())
    for x in (34, 94):
        s.add("circle", cx=x, cy=76, r=5, fill="#2c3a47")
    s.add("path", d="M44 96 L84 96", fill="none", stroke="#ffa502", stroke_width=7, stroke_linecap="round")
    highlight(s, 40, 70, 12, 5, rot=0)
    save(s, "enemies/flame_thrower", (0.5, 0.5), "flame thrower, nozzle up; the level turns it to aim")


def flame(i):
    s = Svg(96, 160)
    wob = [0, 6, -5][i]
    outer = (f"M48 154 Q14 150 14 118 Q14 86 {34 + wob} 58 Q{44 + wob} 36 {48 + wob * 1.5} 6 "
             f"Q{62 + wob} 40 {70 + wob} 56 Q82 84 82 118 Q82 150 48 154 Z")
    s.add("path", d=outer, fill=s.linear(0, 6, 0, 154, [(0, "#ffd166"), (0.5, "#ff7f2a"), (1, "#e8381b")]),
          **stroke())
    inner = (f"M48 148 Q28 146 28 124 Q28 102 {42 + wob * 0.6} 84 Q{48 + wob} 70 {50 + wob} 56 "
             f"Q{58 + wob * 0.6} 82 {64} 96 Q70 112 68 126 Q66 146 48 148 Z")
    s.add("path", d=inner, fill=s.linear(0, 56, 0, 148, [(0, "#fff7c2"), (1, "#ffd166")]))
    save(s, f"enemies/flame_{i}", (0.5, 0.5), "flame shot by the flame thrower, flicker loop, 3 frames; points up")


def main():
    for i in range(4):
        log(f"log_run_{i}", "log run loop, 4 frames", phase=i / 4)
    log("log_lookup", "log stops and looks up", look_up=True)
    log("log_trapped", "log inside the capture bubble", trapped=True)
    for i in range(2):
        mosquito(f"mosquito_fly_{i}", "mosquito wing loop, 2 frames", i)
    mosquito("mosquito_trapped", "mosquito inside the capture bubble", trapped=True)
    for i in range(3):
        pterodactyl(f"pterodaktil_fly_{i}", "pterodactyl wing loop, 3 frames (play 0-1-2-1)", i)
    pterodactyl("pterodaktil_trapped", "pterodactyl inside the capture bubble", trapped=True)
    for i in range(2):
        slime_fly(f"slimefly_fly_{i}", "slime fly wing loop, 2 frames", i)
    slime_fly("slimefly_trapped", "slime fly inside the capture bubble", trapped=True)
    slime_drop()
    slime_puddle("slime_puddle", "sticky slime puddle on the ground")
    slime_puddle("slime_puddle_hide_0", "puddle shrinking away 1/2 (EnemySlimeHide)", 0.65)
    slime_puddle("slime_puddle_hide_1", "puddle shrinking away 2/2 (EnemySlimeHide)", 0.3)
    saw()
    mace()
    flame_thrower()
    for i in range(3):
        flame(i)


if __name__ == "__main__":
    main()
