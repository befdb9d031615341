"""Pimbo, the hero: every animation frame, his bubble shot and his power-up overlays.

He faces right; the game turns him about the vertical axis to face left.
All frames share one canvas with the feet on the pivot, so frames can be swapped
without jitter.
"""
import math

from svglib import (OUTLINE, SW, Svg, circle, darken, ellipse, eye, highlight, lighten, line, n, path,
                    save, stroke, x_eye)

W, H = 176, 168
FOOT_Y = 164  # feet rest here; the pivot
PIVOT = (0.5, FOOT_Y / H)
# He is drawn this much narrower than round, so that every pose stays within his
# body collider (0.3 world units, 38 px, to each side of the pivot, plus the outline):
# pressed against a wall, his picture meets it instead of reaching into the tiles.
SLIM = 0.68

BODY = "#ff9f43"
BELLY = "#ffe2ae"
FEET = "#e2552b"
LEAF = "#5cc95a"
CHEEK = "#ff6f8a"


def limb(svg, x, y, rx, ry, rot, base):
    fill = svg.radial(x - rx * 0.3, y - ry * 0.4, max(rx, ry) * 1.6,
                      [(0, lighten(base, 0.4)), (0.6, base), (1, darken(base, 0.25))])
    svg.add("ellipse", cx=x, cy=y, rx=rx, ry=ry, fill=fill, transform=f"rotate({n(rot)} {n(x)} {n(y)})",
            **stroke())


def arm(svg, angle, side, length=22):
    """Arm hanging from a shoulder (side -1 back, +1 front); angle 0 points down, positive swings forward.

    The shoulders sit inside the body's outline, so even an arm held straight out stays within
    the width of his collider and never reaches into a wall he stands against."""
    a = math.radians(angle)
    sx, sy = side * 32, -62
    ex, ey = sx + math.sin(a) * length, sy + math.cos(a) * length
    limb(svg, (sx + ex) / 2, (sy + ey) / 2, 9, 15, -angle, BODY)


def face(svg, eyes="open", mouth="smile", look=(0.3, 0.0)):
    ex1, ex2, ey = 2, 30, -84
    if eyes in ("open", "wide"):
        r = 14 if eyes == "open" else 16
        eye(svg, ex1, ey, r - 1, look=look, pupil=0.55 if eyes == "open" else 0.42)
        eye(svg, ex2, ey, r, look=look, pupil=0.55 if eyes == "open" else 0.42)
    elif eyes == "blink":
        eye(svg, ex1, ey, 13, blink=True)
        eye(svg, ex2, ey, 14, blink=True)
    elif eyes == "squeeze":
        for cx, s in ((ex1, 1), (ex2, -1)):
            svg.add("path", d=f"M{n(cx - 10 * s)} {n(ey - 8)} L{n(cx + 8 * s)} {n(ey)} L{n(cx - 10 * s)} {n(ey + 8)}",
                    fill="none", **stroke(SW * 1.2))
    elif eyes == "x":
        x_eye(svg, ex1, ey, 8)
        x_eye(svg, ex2, ey, 9)
    # cheeks
    for cx in (ex1 - 10, ex2 + 12):
        svg.add("ellipse", cx=cx, cy=ey + 20, rx=8, ry=5, fill=CHEEK, fill_opacity=0.55)
    mx, my = 18, -58
    if mouth == "smile":
        svg.add("path", d=f"M{mx - 11} {my - 2} Q{mx} {my + 9} {mx + 11} {my - 2}", fill="none", **stroke(SW))
    elif mouth == "grin":
        svg.add("path", d=f"M{mx - 12} {my - 3} Q{mx} {my + 14} {mx + 12} {my - 3} Z", fill="#b8324a", **stroke(SW))
        svg.add("path", d=f"M{mx - 6} {my + 4} Q{mx} {my + 1} {mx + 6} {my + 4} Q{mx} {my + 8} {mx - 6} {my + 4} Z",
                fill="#ff8fa3")
    elif mouth == "o":
        svg.add("ellipse", cx=mx, cy=my + 2, rx=6, ry=8, fill="#b8324a", **stroke(SW))
    elif mouth == "frown":
        svg.add("path", d=f"M{mx - 10} {my + 5} Q{mx} {my - 4} {mx + 10} {my + 5}", fill="none", **stroke(SW))


def pimbo(svg, sx=1.0, sy=1.0, lean=0.0, bob=0.0, feet=((-20, 0), (20, 0)), arms=(-15, 15),
          eyes="open", mouth="smile", look=(0.3, 0.0), spin=0.0, tumble=0.0, lift=0.0):
    """Draws Pimbo with his feet at (W/2, FOOT_Y - lift).

    sx, sy squash the body about the feet; lean tilts him about his middle, so the
    body stays over the pivot (and inside his collider) when he runs; spin turns him
    about his middle (double jump); tumble turns everything (death).
    """
    outer = f"translate({n(W / 2)} {n(FOOT_Y - lift)}) scale({n(SLIM)} 1)"
    if tumble:
        outer += f" rotate({n(tumble)} 0 -70)"
    with svg.g(transform=outer):
        with svg.g(transform=(f"rotate({n(spin)} 0 -70) " if spin else "") +
                   f"rotate({n(lean)} 0 -70) scale({n(sx)} {n(sy)}) translate(0 {n(bob)})"):
            # back foot and arm sit behind the body
            (bfx, bfy), (ffx, ffy) = feet
            limb(svg, bfx, -11 + bfy, 19, 11, 0, darken(FEET, 0.1))
            arm(svg, arms[0], -1)
            # body
            svg.add("ellipse", cx=0, cy=-70, rx=56, ry=54,
                    fill=svg.radial(-22, -100, 120, [(0, lighten(BODY, 0.5)), (0.45, BODY), (1, darken(BODY, 0.3))]),
                    **stroke())
            svg.add("ellipse", cx=10, cy=-46, rx=34, ry=24,
                    fill=svg.radial(0, -60, 50, [(0, "#fff6e4"), (1, BELLY)]))
            # sprout on top
            svg.add("path", d="M0 -123 Q-2 -132 2 -138", fill="none", **stroke(SW))
            svg.add("path", d="M2 -136 Q-20 -150 -26 -134 Q-12 -128 2 -136 Z",
                    fill=svg.radial(-18, -142, 22, [(0, lighten(LEAF, 0.4)), (1, LEAF)]), **stroke())
            svg.add("path", d="M2 -136 Q18 -154 28 -140 Q16 -130 2 -136 Z",
                    fill=svg.radial(14, -146, 22, [(0, lighten(LEAF, 0.4)), (1, darken(LEAF, 0.1))]), **stroke())
            highlight(svg, -26, -104, 18, 10, rot=-35, opacity=0.85)
            face(svg, eyes, mouth, look)
            arm(svg, arms[1], 1)
            limb(svg, ffx, -11 + ffy, 20, 11, 0, FEET)


def frame(name, note, **kw):
    s = Svg(W, H)
    pimbo(s, **kw)
    save(s, "player/" + name, PIVOT, note)


def run_cycle():
    for i in range(6):
        p = 2 * math.pi * i / 6
        fx = 24 * math.cos(p)
        up_front = max(0.0, math.sin(p)) * 14
        up_back = max(0.0, -math.sin(p)) * 14
        frame(f"pimbo_run_{i}", "run, 6 frames, loop",
              lean=8, bob=-abs(math.sin(p)) * 5 - 2,
              feet=((-fx, -up_back), (fx, -up_front)),
              arms=(-35 * math.cos(p), 35 * math.cos(p)), mouth="grin" if i in (1, 4) else "smile")


def overlay_bubble(name, tint, rim, note, wobble=0.0, glint=0, knot=False):
    size = 232
    c = size / 2
    s = Svg(size, size + (16 if knot else 0))
    rx, ry = 104 * (1 + wobble), 104 * (1 - wobble)
    s.add("ellipse", cx=c, cy=c, rx=rx, ry=ry,
          fill=s.radial(c, c, 106, [(0, tint, 0.0), (0.7, tint, 0.12), (0.93, tint, 0.45), (1, rim, 0.7)]),
          stroke=rim, stroke_width=5, stroke_opacity=0.9)
    s.add("ellipse", cx=c, cy=c, rx=rx + 2.5, ry=ry + 2.5, fill="none", stroke=OUTLINE, stroke_width=SW,
          stroke_opacity=0.45)
    gx = [(-0.45, -0.5), (-0.4, -0.56)][glint]
    s.add("path", d=f"M{n(c - 76)} {n(c - 10)} A78 78 0 0 1 {n(c - 10)} {n(c - 77)}", fill="none",
          stroke="#ffffff", stroke_width=9, stroke_opacity=0.75, stroke_linecap="round")
    highlight(s, c + gx[0] * 104, c + gx[1] * 104, 20, 11, rot=-40, opacity=0.95)
    s.add("circle", cx=c + 62, cy=c + 58 - glint * 6, r=6, fill="#ffffff", fill_opacity=0.7)
    if knot:
        by = c + ry + 2
        s.add("path", d=f"M{n(c - 9)} {n(by + 10)} L{n(c)} {n(by - 2)} L{n(c + 9)} {n(by + 10)} Z", fill=rim, **stroke())
    for k, (sx_, sy_) in enumerate([(0.55, -0.62), (-0.7, 0.35), (0.2, 0.78)]):
        sparkle(s, c + sx_ * 104 + glint * 8 * (k - 1), c + sy_ * 104 - glint * 6, 9 - 4 * ((k + glint) % 2))
    save(s, "player/" + name, (0.5, c / s.h), note)


def sparkle(s, x, y, r):
    d = (f"M{n(x)} {n(y - r)} Q{n(x + r * 0.18)} {n(y - r * 0.18)} {n(x + r)} {n(y)} "
         f"Q{n(x + r * 0.18)} {n(y + r * 0.18)} {n(x)} {n(y + r)} Q{n(x - r * 0.18)} {n(y + r * 0.18)} {n(x - r)} {n(y)} "
         f"Q{n(x - r * 0.18)} {n(y - r * 0.18)} {n(x)} {n(y - r)} Z")
    s.add("path", d=d, fill="#ffffff", fill_opacity=0.9)


def shot(i):
    # a bright halo round the bubble keeps it seen against green hills and leaves
    s = Svg(88, 88)
    c = 44
    w = [0.0, 0.07][i]
    rx, ry = 28 * (1 + w), 28 * (1 - w)
    s.add("ellipse", cx=c, cy=c, rx=rx + 12, ry=ry + 12,
          fill=s.radial(c, c, 41, [(0, "#ffffff", 0.0), (0.66, "#ffffff", 0.0), (0.72, "#fffbe0", 0.75),
                                   (1, "#fffbe0", 0.0)]))
    s.add("ellipse", cx=c, cy=c, rx=rx, ry=ry,
          fill=s.radial(c + 4, c + 4, 30, [(0, "#d9f8ff", 0.45), (0.75, "#8fe4ff", 0.65), (1, "#2fa8f0", 0.95)]),
          **stroke())
    s.add("path", d=f"M{n(c - 18)} {n(c + 2)} A19 19 0 0 1 {n(c - 2)} {n(c - 18)}", fill="none", stroke="#ffffff",
          stroke_width=4.5, stroke_linecap="round", stroke_opacity=0.9)
    s.add("circle", cx=c + 13, cy=c + 12, r=3, fill="#ffffff", fill_opacity=0.8)
    save(s, f"player/bubble_shot_{i}", (0.5, 0.5), "fired bubble, float loop, 2 frames")


def main():
    for i, (sy, blink) in enumerate([(1.0, False), (0.985, False), (0.97, False), (0.985, True)]):
        frame(f"pimbo_idle_{i}", "idle, 4 frames, loop", sx=2 - sy, sy=sy,
              eyes="blink" if blink else "open")
    run_cycle()
    frame("pimbo_jump_start", "jump take-off (squash)", sx=1.03, sy=0.86, feet=((-26, 0), (26, 0)),
          arms=(-40, -30), mouth="grin")
    frame("pimbo_jump_rise", "rising", sx=0.92, sy=1.1, feet=((-10, -8), (12, -4)), arms=(-160, 160),
          mouth="grin", look=(0.2, -0.3), lift=4)
    frame("pimbo_jump_fall", "falling", sx=1.02, sy=0.98, feet=((-22, 2), (22, 2)), arms=(-125, 130),
          eyes="wide", mouth="o", look=(0.2, 0.35))
    frame("pimbo_fire_0", "fire 1/2: draws breath (the bubble appears at the end of fire_1)", sx=0.96, sy=1.04,
          arms=(-30, 10), mouth="smile", eyes="squeeze")
    frame("pimbo_fire_1", "fire 2/2: blows the bubble forward", sx=1.0, sy=0.97, lean=-4, arms=(-20, 100),
          mouth="o", look=(0.45, 0.0))
    frame("pimbo_float", "floating inside the balloon bubble", arms=(-110, 110), feet=((-14, -6), (14, -6)),
          mouth="grin", look=(0.3, -0.2), lift=4)
    for i in range(4):
        frame(f"pimbo_double_jump_{i}", "double jump forward flip, 4 frames", spin=90 * i, sx=0.95, sy=0.95,
              feet=((-8, -14), (10, -14)), arms=(-60, 60), eyes="squeeze" if i % 2 else "open", mouth="grin",
              lift=10)
    frame("pimbo_hurt", "hurt: a life lost, knocked back for a moment (the next pose takes over after it)",
          sx=1.06, sy=0.94, lean=-12, feet=((-26, 0), (16, -6)), arms=(-140, 50), eyes="squeeze", mouth="o",
          look=(-0.2, 0.0), lift=3)
    frame("pimbo_death_0", "death 1/4: hit", sx=1.1, sy=0.9, arms=(-150, 150), eyes="squeeze", mouth="o")
    frame("pimbo_death_1", "death 2/4: knocked up", arms=(-160, 160), eyes="x", mouth="o", lift=6)
    frame("pimbo_death_2", "death 3/4: tumbling", arms=(-160, 160), eyes="x", mouth="frown", tumble=90, lift=6)
    frame("pimbo_death_3", "death 4/4: upside down, falling off screen", arms=(-160, 160), eyes="x",
          mouth="frown", tumble=180, lift=6)
    for i in range(2):
        overlay_bubble(f"shield_bubble_{i}", "#8fe8ff", "#39c4f2",
                       "shield overlay around Pimbo, 2 frames shimmer; centre on his middle", wobble=0.0,
                       glint=i)
        overlay_bubble(f"balloon_bubble_{i}", "#ffb3e6", "#f06bc4",
                       "flying balloon bubble around Pimbo, 2 frames wobble; centre on his middle",
                       wobble=0.03 * (1 if i else -1), glint=i, knot=True)
    for i in range(2):
        shot(i)


if __name__ == "__main__":
    main()
