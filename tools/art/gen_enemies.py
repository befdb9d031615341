"""Enemies: the patrol walker, the ground enemies and the capture bubble.

Enemies start walking left, so every enemy faces left; the game turns them
about the vertical axis to face right. Feet rest on the pivot.
"""
import math

from svglib import (OUTLINE, SW, Svg, darken, eye, highlight, lighten, line, n, poly_d, rounded_poly_d, save,
                    spiral_eye, stroke)

D = -1  # facing left: forward is -x


def body_fill(s, base, cx, cy, rx, ry):
    return s.radial(cx - rx * 0.45, cy - ry * 0.5, max(rx, ry) * 1.9,
                    [(0, lighten(base, 0.45)), (0.45, base), (1, darken(base, 0.32))])


def blob(s, cx, cy, rx, ry, base, shine=True):
    s.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=body_fill(s, base, cx, cy, rx, ry), **stroke())
    if shine:
        highlight(s, cx - rx * 0.42, cy - ry * 0.5, rx * 0.3, ry * 0.17, opacity=0.8)


def foot(s, x, y, base, rx=15, ry=9):
    s.add("ellipse", cx=x, cy=y, rx=rx, ry=ry, fill=body_fill(s, base, x, y, rx, ry), **stroke())


def angry_eyes(s, cx, cy, gap, r, mode="open", look=(-0.3, 0.1)):
    """Two eyes with slanted brows; cx is the middle between them."""
    for k, ex in enumerate((cx + D * gap / 2, cx - D * gap / 2)):
        rr = r if k == 0 else r * 0.9
        if mode == "open":
            eye(s, ex, cy, rr, look=look, pupil=0.5)
        elif mode == "dizzy":
            spiral_eye(s, ex, cy, rr * 0.9)
        elif mode == "closed":
            eye(s, ex, cy, rr, blink=True)
        # brows slope down towards the middle
        inner = ex + (cx - ex) * 0.6
        outer = ex - (cx - ex) * 0.9
        lift = -rr * (1.15 if mode == "open" else 1.35)
        s.add("path", d=f"M{n(outer)} {n(cy + lift - 5)} L{n(inner)} {n(cy + lift + 2)}", fill="none",
              **stroke(SW * 1.5))


def fangs(s, cx, cy, w, open_=False):
    if open_:
        s.add("path", d=f"M{n(cx - w)} {n(cy)} Q{n(cx)} {n(cy + w * 1.1)} {n(cx + w)} {n(cy)} Z", fill="#7a1f3d",
              **stroke())
    else:
        s.add("path", d=f"M{n(cx - w)} {n(cy)} Q{n(cx)} {n(cy + w * 0.35)} {n(cx + w)} {n(cy)}", fill="none",
              **stroke())
    for fx in (cx - w * 0.5, cx + w * 0.5):
        s.add("path", d=f"M{n(fx - 4)} {n(cy + 1)} L{n(fx)} {n(cy + 9)} L{n(fx + 4)} {n(cy + 1)} Z", fill="#ffffff",
              **stroke(SW * 0.7))


# ---------------------------------------------------------------- walker

WALK = "#8e5bd6"


def walker(name, note, phase=None, trapped=False):
    s = Svg(144, 128)
    fy = 116
    bob = 0.0
    fl, fr = -22, 22
    ll = lr = 0.0
    if phase is not None:
        p = 2 * math.pi * phase
        fl, fr = -22 + 14 * math.cos(p), 22 - 14 * math.cos(p)
        ll, lr = max(0, math.sin(p)) * 8, max(0, -math.sin(p)) * 8
        bob = -abs(math.sin(p)) * 4
    cx = 72
    if trapped:
        # curled up, feet tucked, dizzy
        foot(s, cx - 18, fy - 14, darken(WALK, 0.35))
        foot(s, cx + 18, fy - 14, darken(WALK, 0.35))
    else:
        foot(s, cx + fr, fy - lr, darken(WALK, 0.4))
    # spikes on the back
    with s.g(transform=f"translate(0 {n(bob)})"):
        for i, a in enumerate((-150, -115, -80, -45)):
            r = math.radians(a - 10 * D)
            bx, by = cx + 50 * math.cos(r), 70 + 44 * math.sin(r)
            tx, ty = cx + 68 * math.cos(r), 70 + 60 * math.sin(r)
            pts = [(bx - 9 * math.sin(r), by + 9 * math.cos(r)), (tx, ty), (bx + 9 * math.sin(r), by - 9 * math.cos(r))]
            s.add("path", d=poly_d(pts), fill=s.linear(bx, by, tx, ty, [(0, "#ffd166"), (1, "#ff9f1c")]), **stroke())
        blob(s, cx, 70, 52, 44, WALK)
        s.add("ellipse", cx=cx + D * 12, cy=86, rx=28, ry=18, fill=lighten(WALK, 0.45), fill_opacity=0.7)
        angry_eyes(s, cx + D * 16, 62, 30, 13, mode="dizzy" if trapped else "open")
        fangs(s, cx + D * 18, 88, 12, open_=trapped)
    if not trapped:
        foot(s, cx + fl, fy - ll, darken(WALK, 0.2))
    save(s, "enemies/" + name, (0.5, (fy + 9) / 128), note)


# ---------------------------------------------------------------- capture bubble

def capture_bubble(name, note, panic=-1):
    size = 184
    c = size / 2
    s = Svg(size, size)
    wob = [0.0, 0.06, -0.05, 0.03][panic + 1]
    tint, rim = ("#a8ecff", "#39c4f2") if panic < 0 else ("#ffc2a8", ["#ff7a45", "#ff4d4d", "#ff9a3c"][panic])
    rx, ry = 84 * (1 + wob), 84 * (1 - wob)
    s.add("ellipse", cx=c, cy=c, rx=rx, ry=ry,
          fill=s.radial(c, c, 86, [(0, tint, 0.05), (0.7, tint, 0.18), (0.94, tint, 0.5), (1, rim, 0.75)]),
          stroke=rim, stroke_width=5)
    s.add("ellipse", cx=c, cy=c, rx=rx + 2.5, ry=ry + 2.5, fill="none", stroke=OUTLINE, stroke_width=SW,
          stroke_opacity=0.5)
    s.add("path", d=f"M{n(c - 62)} {n(c - 8)} A64 64 0 0 1 {n(c - 8)} {n(c - 62)}", fill="none", stroke="#ffffff",
          stroke_width=8, stroke_opacity=0.8, stroke_linecap="round")
    highlight(s, c - 40, c - 46, 16, 9, rot=-40, opacity=0.95)
    s.add("circle", cx=c + 52, cy=c + 46, r=5, fill="#ffffff", fill_opacity=0.75)
    if panic >= 0:
        # strain marks round the rim
        for k in range(3):
            a = math.radians(-60 + k * 25 + panic * 40)
            x0, y0 = c + math.cos(a) * (rx + 8), c + math.sin(a) * (ry + 8)
            x1, y1 = c + math.cos(a) * (rx + 2 + 16), c + math.sin(a) * (ry + 2 + 16)
            line(s, x0, y0, x1, y1, 4, rim)
    save(s, "enemies/" + name, (0.5, 0.5), note)


# ---------------------------------------------------------------- jumper

FROG = "#47c96b"


def jumper(name, note, pose="idle", k=0):
    s = Svg(144, 144)
    cx, fy = 72, 136
    sx, sy, lift = {"idle": (1 + 0.03 * k, 1 - 0.03 * k, 0), "jump": (0.86, 1.16, 10), "fall": (1.05, 0.95, 6),
                    "trapped": (1, 1, 12)}[pose]
    with s.g(transform=f"translate({cx} {fy - lift}) scale({n(sx)} {n(sy)})"):
        # legs
        if pose == "jump":
            for x in (-22, 22):
                s.add("path", d=f"M{x} -30 Q{x * 1.2} -8 {x * 1.1} 0", fill="none", **stroke(SW * 4, OUTLINE))
                s.add("path", d=f"M{x} -30 Q{x * 1.2} -8 {x * 1.1} 0", fill="none", **stroke(SW * 2.4, darken(FROG, 0.2)))
        for x in (-30, 30):
            foot_y = -6 if pose != "fall" else -14
            foot(s, x, foot_y, darken(FROG, 0.25), rx=17, ry=8)
        blob(s, 0, -50, 54, 42, FROG)
        s.add("ellipse", cx=D * 6, cy=-34, rx=34, ry=18, fill="#d9f7a6", fill_opacity=0.9)
        mode = "dizzy" if pose == "trapped" else "open"
        for ex in (-22, 20):
            s.add("circle", cx=ex, cy=-92, r=18, fill=body_fill(s, FROG, ex, -92, 18, 18), **stroke())
        for ex in (-22, 20):
            if mode == "open":
                eye(s, ex, -94, 12, look=(-0.35, 0.2 if pose == "fall" else -0.1), pupil=0.5)
            else:
                spiral_eye(s, ex, -94, 11)
        mouth_open = pose in ("jump", "trapped")
        if mouth_open:
            s.add("path", d="M-26 -52 Q0 -26 24 -52 Z", fill="#b8324a", **stroke())
        else:
            s.add("path", d="M-28 -54 Q0 -38 26 -54", fill="none", **stroke())
        highlight(s, -26, -70, 14, 8)
    save(s, "enemies/" + name, (0.5, 1 - 6 / 144), note)


# ---------------------------------------------------------------- orc and bone

ORC = "#7bbf4a"
BONE = "#f4ecd8"


def bone_shape(s, x, y, length, rot, sw=SW):
    with s.g(transform=f"translate({n(x)} {n(y)}) rotate({n(rot)})"):
        h = length / 2
        fill = s.linear(0, -10, 0, 10, [(0, "#ffffff"), (0.5, BONE), (1, darken(BONE, 0.2))])
        d = (f"M{n(-h + 6)} -5 L{n(h - 6)} -5 A7 7 0 1 1 {n(h - 2)} 0 A7 7 0 1 1 {n(h - 6)} 5 "
             f"L{n(-h + 6)} 5 A7 7 0 1 1 {n(-h + 2)} 0 A7 7 0 1 1 {n(-h + 6)} -5 Z")
        s.add("path", d=d, fill=fill, **stroke(sw))


def orc(name, note, phase=None, throw=-1, trapped=False):
    s = Svg(176, 176)
    cx, fy = 88, 168
    fl, fr, ll, lr, bob = -22, 22, 0.0, 0.0, 0.0
    if phase is not None:
        p = 2 * math.pi * phase
        fl, fr = -22 + 14 * math.cos(p), 22 - 14 * math.cos(p)
        ll, lr = max(0, math.sin(p)) * 8, max(0, -math.sin(p)) * 8
        bob = -abs(math.sin(p)) * 4
    foot(s, cx + fr, fy - 8 - lr, "#7a5230", rx=18, ry=10)
    # arm holding the bone: behind (wind-up) or forward (throw)
    # arm holding the bone: low behind (walk), raised behind (wind-up), thrown forward
    arm_rot = -D * {-1: -20, 0: -150, 1: 110}[throw]

    def throwing_arm():
        ax, ay = (cx - D * 40, 92) if throw != 1 else (cx + D * 46, 100)
        with s.g(transform=f"rotate({n(arm_rot)} {n(ax)} {n(ay)})"):
            s.add("ellipse", cx=ax, cy=ay + 22, rx=11, ry=22, fill=body_fill(s, ORC, ax, ay + 22, 11, 22), **stroke())
            if throw != 1:
                bone_shape(s, ax, ay + 46, 52, 70)

    with s.g(transform=f"translate(0 {n(bob)})"):
        if not trapped and throw != 1:
            throwing_arm()
        blob(s, cx, 98, 56, 60, ORC)
        # belt and tunic
        s.add("path", d=f"M{cx - 52} 118 Q{cx} 136 {cx + 52} 118 L{cx + 48} 140 Q{cx} 162 {cx - 48} 140 Z",
              fill=s.linear(0, 118, 0, 160, [(0, "#a8703e"), (1, "#6e4322")]), **stroke())
        s.add("rect", x=cx - 10, y=124, width=20, height=14, rx=3, fill="#ffd166", **stroke(SW * 0.8))
        # ears
        for ex, sgn in ((cx - 54, -1), (cx + 54, 1)):
            s.add("path", d=f"M{ex} 76 L{ex + sgn * 20} 62 L{ex + sgn * 2} 94 Z", fill=ORC, **stroke())
        angry_eyes(s, cx + D * 14, 80, 32, 12, mode="dizzy" if trapped else "open")
        # mouth with tusks
        mx = cx + D * 14
        s.add("path", d=f"M{mx - 18} 104 Q{mx} 114 {mx + 18} 104", fill="none", **stroke())
        for tx in (mx - 12, mx + 12):
            s.add("path", d=f"M{tx - 4} 107 L{tx} 94 L{tx + 4} 107 Z", fill="#ffffff", **stroke(SW * 0.8))
        if throw == 1:
            throwing_arm()
    foot(s, cx + fl, fy - 8 - ll, "#8a5d36", rx=18, ry=10)
    save(s, "enemies/" + name, (0.5, (fy + 2) / 176), note)


def orc_bone(i):
    s = Svg(72, 72)
    bone_shape(s, 36, 36, 56, -30 + 45 * i)
    save(s, f"enemies/orko_bone_{i}", (0.5, 0.5), "thrown bone, spin loop, 4 frames (45° steps)")


# ---------------------------------------------------------------- spider and net

SPIDER = "#4a3b6b"


def spider(name, note, phase=None, trapped=False):
    s = Svg(176, 128)
    cx, fy = 88, 122
    p = 2 * math.pi * (phase or 0)
    # legs: four a side, alternate pairs lift
    for side in (-1, 1):
        for k in range(4):
            lift = (max(0, math.sin(p + k * math.pi / 2 + (0 if side < 0 else math.pi))) * 10) if phase is not None else 0
            hx = cx + side * (18 + k * 6)
            hy = 76
            kx = cx + side * (44 + k * 10)
            ky = 46 + k * 4 - lift
            fx = cx + side * (52 + k * 12)
            fy_ = fy - lift * 0.6 - (22 if trapped else 0)
            if trapped:
                kx, ky, fx = cx + side * (30 + k * 4), 56, cx + side * (16 + k * 6)
            d = f"M{n(hx)} {n(hy)} L{n(kx)} {n(ky)} L{n(fx)} {n(fy_)}"
            s.add("path", d=d, fill="none", **stroke(SW * 3.2))
            s.add("path", d=d, fill="none", **stroke(SW * 1.6, lighten(SPIDER, 0.15 if k % 2 else 0.3)))
    blob(s, cx + 16, 72, 40, 34, SPIDER)  # abdomen behind
    # stripes on the abdomen
    for k in range(3):
        s.add("path", d=f"M{cx + 2 + k * 12} 46 Q{cx + 8 + k * 12} 72 {cx + 2 + k * 12} 100", fill="none",
              stroke="#c77dff", stroke_width=4, stroke_linecap="round", stroke_opacity=0.8)
    blob(s, cx - 22, 80, 30, 26, lighten(SPIDER, 0.1))
    angry_eyes(s, cx - 30, 76, 22, 9, mode="dizzy" if trapped else "open")
    fangs(s, cx - 32, 94, 9, open_=trapped)
    save(s, "enemies/" + name, (0.5, 1 - 6 / 128), note)


def spider_net(name, note, fade=0):
    w, h = 192, 72
    s = Svg(w, h)
    op = [1.0, 0.6, 0.3][fade]
    cx, cy = w / 2, h - 6
    with s.g(opacity=op):
        s.add("path", d=f"M6 {cy} Q{cx} {cy - 84} {w - 6} {cy} Z", fill="#e9f1ff", fill_opacity=0.35,
              **stroke(SW * 0.8, "#c9d6ea"))
        for k in range(7):
            a = math.radians(180 + k * 30)
            ex, ey = cx + math.cos(a) * 92, cy + math.sin(a) * 60
            s.add("line", x1=cx, y1=cy, x2=ex, y2=ey, stroke="#ffffff", stroke_width=2.5, stroke_linecap="round")
        for r in (20, 40, 62, 84):
            pts = []
            for k in range(7):
                a = math.radians(180 + k * 30)
                pts.append((cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 0.66))
            d = f"M{n(pts[0][0])} {n(pts[0][1])}"
            for a_, b_ in zip(pts, pts[1:]):
                mx, my = (a_[0] + b_[0]) / 2, (a_[1] + b_[1]) / 2
                d += f" Q{n(mx + (cx - mx) * 0.12)} {n(my + (cy - my) * 0.12)} {n(b_[0])} {n(b_[1])}"
            s.add("path", d=d, fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round")
        line(s, 4, cy, w - 4, cy, SW, OUTLINE)
    save(s, "enemies/" + name, (0.5, cy / h), note)


# ---------------------------------------------------------------- bite herb and spike plant

HERB = "#e04f7a"
STEM = "#3fa34d"


def bite_herb(name, note, bite=0.0, sway=0.0):
    s = Svg(176, 192)
    cx, fy = 104, 186
    # pot of leaves
    for sgn in (-1, 1):
        s.add("path", d=f"M{cx} {fy - 4} Q{cx + sgn * 54} {fy - 30} {cx + sgn * 58} {fy - 4} Z",
              fill=s.linear(0, fy - 34, 0, fy, [(0, lighten(STEM, 0.3)), (1, darken(STEM, 0.2))]), **stroke())
    hx, hy = cx + D * (22 + 14 * bite) + sway, 84 - 6 * bite
    s.add("path", d=f"M{cx} {fy - 8} Q{cx - D * 16} {(fy + hy) / 2} {n(hx)} {n(hy + 20)}", fill="none",
          **stroke(SW * 4.5))
    s.add("path", d=f"M{cx} {fy - 8} Q{cx - D * 16} {(fy + hy) / 2} {n(hx)} {n(hy + 20)}", fill="none",
          **stroke(SW * 3, STEM))
    # the head: two jaws hinged at the back, opening towards the front
    gap = 6 + 34 * bite
    with s.g(transform=f"translate({n(hx)} {n(hy)})"):
        back = -D * 40
        upper = f"M{n(back)} 0 Q{n(back)} {n(-44 - gap * 0.2)} {n(D * 8)} {n(-40 - gap * 0.3)} Q{n(D * 44)} {n(-30 - gap * 0.5)} {n(D * 46)} {n(-gap * 0.5)} Z"
        lower = f"M{n(back)} 0 Q{n(back)} 34 {n(D * 8)} 30 Q{n(D * 40)} {n(24 + gap * 0.3)} {n(D * 42)} {n(gap * 0.5)} Z"
        s.add("path", d=f"M{n(back)} 0 L{n(D * 44)} {n(-gap * 0.5)} L{n(D * 42)} {n(gap * 0.5)} Z", fill="#7a1f3d")
        for d_, yy in ((upper, -gap * 0.5), (lower, gap * 0.5)):
            s.add("path", d=d_, fill=body_fill(s, HERB, -20, -30, 50, 40), **stroke())
        # teeth along the jaws
        for k in range(4):
            tx = D * (6 + k * 10)
            s.add("path", d=f"M{n(tx - 4)} {n(-gap * 0.5 - 1)} L{n(tx)} {n(-gap * 0.5 + 8)} L{n(tx + 4)} {n(-gap * 0.5 - 1)} Z",
                  fill="#ffffff", **stroke(SW * 0.6))
            s.add("path", d=f"M{n(tx - 4)} {n(gap * 0.5 + 1)} L{n(tx)} {n(gap * 0.5 - 8)} L{n(tx + 4)} {n(gap * 0.5 + 1)} Z",
                  fill="#ffffff", **stroke(SW * 0.6))
        # spots and eye
        for (px, py, r) in ((-D * 18, -26, 6), (-D * 4, -34, 4), (-D * 22, 18, 5)):
            s.add("circle", cx=px, cy=py, r=r, fill=lighten(HERB, 0.5), fill_opacity=0.8)
        eye(s, D * 8, -26 - gap * 0.3, 10, look=(-0.4, 0.1), pupil=0.5)
        s.add("path", d=f"M{n(D * 20)} {n(-40 - gap * 0.3)} L{n(-D * 2)} {n(-34 - gap * 0.3)}", fill="none",
              **stroke(SW * 1.4))
        highlight(s, -D * 20, -30, 10, 6)
    save(s, "enemies/" + name, (0.5, 1 - 6 / 192), note)


def spike_plant(name, note, k=0):
    s = Svg(144, 128)
    cx, fy = 72, 122
    grow = 1 + 0.04 * k
    for i in range(9):
        a = math.radians(-180 + i * 22.5)
        bx, by = cx + math.cos(a) * 34, 84 + math.sin(a) * 30
        tx, ty = cx + math.cos(a) * 62 * grow, 84 + math.sin(a) * 58 * grow
        nx, ny = -math.sin(a) * 9, math.cos(a) * 9
        s.add("path", d=poly_d([(bx - nx, by - ny), (tx, ty), (bx + nx, by + ny)]),
              fill=s.linear(bx, by, tx, ty, [(0, "#f7f3e3"), (1, "#c7b98f")]), **stroke())
    s.add("path", d=f"M{cx - 44} {fy} Q{cx - 50} 52 {cx} 48 Q{cx + 50} 52 {cx + 44} {fy} Z",
          fill=body_fill(s, "#2f9e6e", cx, 84, 46, 40), **stroke())
    for (px, py) in ((cx - 20, 74), (cx + 14, 66), (cx + 24, 96), (cx - 10, 100)):
        s.add("circle", cx=px, cy=py, r=4, fill="#1f6e4c")
    highlight(s, cx - 22, 62, 12, 7)
    # a flower on top
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.add("circle", cx=cx + math.cos(a) * 9, cy=46 + math.sin(a) * 9, r=7, fill="#ff7ab8", **stroke(SW * 0.7))
    s.add("circle", cx=cx, cy=46, r=6, fill="#ffd166", **stroke(SW * 0.7))
    save(s, "enemies/" + name, (0.5, fy / 128), note)


def main():
    for i in range(4):
        walker(f"walker_walk_{i}", "patrol walker, walk loop, 4 frames", phase=i / 4)
    walker("walker_trapped", "patrol walker as seen inside the capture bubble", trapped=True)
    capture_bubble("capture_bubble", "capture bubble holding an enemy; draw the enemy's trapped sprite behind it")
    for i in range(3):
        capture_bubble(f"capture_bubble_panic_{i}", "capture bubble panic loop, 3 frames", panic=i)
    jumper("jumper_idle_0", "jumper idle, 2 frames", "idle", 0)
    jumper("jumper_idle_1", "jumper idle, 2 frames", "idle", 1)
    jumper("jumper_jump", "jumper rising", "jump")
    jumper("jumper_fall", "jumper falling", "fall")
    jumper("jumper_trapped", "jumper inside the capture bubble", "trapped")
    for i in range(4):
        orc(f"orko_walk_{i}", "orc walk loop, 4 frames", phase=i / 4)
    orc("orko_fire_0", "orc throw 1/2: wind-up", throw=0)
    orc("orko_fire_1", "orc throw 2/2: bone released (call OnFireBoneAnimation here)", throw=1)
    orc("orko_trapped", "orc inside the capture bubble", trapped=True)
    for i in range(4):
        orc_bone(i)
    for i in range(4):
        spider(f"spider_walk_{i}", "spider walk loop, 4 frames", phase=i / 4)
    spider("spider_trapped", "spider inside the capture bubble", trapped=True)
    spider_net("spider_net", "sticky net left by the spider, lies on the ground")
    spider_net("spider_net_hide_0", "net fading away 1/2", fade=1)
    spider_net("spider_net_hide_1", "net fading away 2/2", fade=2)
    bite_herb("biteherb_idle_0", "biting herb idle sway, 2 frames", 0.15, 0)
    bite_herb("biteherb_idle_1", "biting herb idle sway, 2 frames", 0.1, 4)
    bite_herb("biteherb_attack_0", "biting herb attack 1/2: jaws wide", 1.0, -4)
    bite_herb("biteherb_attack_1", "biting herb attack 2/2: snap", 0.0, -10)
    spike_plant("spikeplant_0", "spike plant idle, 2 frames", 0)
    spike_plant("spikeplant_1", "spike plant idle, 2 frames", 1)


if __name__ == "__main__":
    main()
