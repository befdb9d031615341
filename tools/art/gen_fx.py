"""Short effects: dust puffs, bubble pops, a sparkle, a coin's "+1" and a power-up's burst."""
import math

from gen_level import sparkle as sparkle_shape
from svglib import OUTLINE, SW, Svg, lighten, n, save, stroke

DUST = "#e8dcc8"


def dust(i):
    """Puffs grow, drift apart and thin out over four frames."""
    s = Svg(128, 96)
    t = i / 3
    base_y = 86
    op = [1, 1, 1, 0.55][i]
    puffs = []
    for k, (dx, r) in enumerate(((-30, 16), (0, 22), (30, 15), (-14, 12), (16, 13))):
        x = 64 + dx * (1 + t * 0.45)
        y = base_y - r * (0.9 + t) - (k % 2) * 10 * t
        puffs.append((x, y, r * (0.7 + 0.4 * t)))
    # outlines first, then the fills over them, so the puff reads as one cloud
    for (x, y, rr) in puffs if i < 3 else ():
        s.add("circle", cx=x, cy=y, r=rr + SW / 2, fill=OUTLINE)
    for (x, y, rr) in puffs:
        s.add("circle", cx=x, cy=y, r=rr - SW / 2, fill=s.radial(x - rr * 0.4, y - rr * 0.4, rr * 1.5,
                                                                 [(0, "#ffffff"), (1, DUST)]), opacity=op)
    save(s, f"fx/dust_{i}", (0.5, base_y / 96), "dust puff, 4 frames, play once (landing, running, double jump)")


def pop(i):
    s = Svg(96, 96)
    c = 48
    if i == 0:
        # the skin bursts: a broken ring with flecks flying out
        for k in range(6):
            a0 = math.radians(k * 60 + 10)
            a1 = a0 + math.radians(38)
            r = 30
            s.add("path", d=f"M{n(c + r * math.cos(a0))} {n(c + r * math.sin(a0))} "
                            f"A{r} {r} 0 0 1 {n(c + r * math.cos(a1))} {n(c + r * math.sin(a1))}",
                  fill="none", **stroke(7, "#7fdcff"))
    ring = [0, 34, 40][i]
    for k in range(8):
        a = math.radians(k * 45 + 22 * i)
        r1 = ring + 4 if i else 36
        x, y = c + r1 * math.cos(a), c + r1 * math.sin(a)
        size = [5, 6, 4][i]
        s.add("circle", cx=x, cy=y, r=size, fill="#bff3ff", fill_opacity=[1, 0.9, 0.5][i],
              stroke=OUTLINE, stroke_width=2, stroke_opacity=[1, 0.8, 0.4][i])
    if i == 1:
        for k in range(8):
            a = math.radians(k * 45)
            s.add("line", x1=c + 14 * math.cos(a), y1=c + 14 * math.sin(a), x2=c + 26 * math.cos(a),
                  y2=c + 26 * math.sin(a), stroke="#ffffff", stroke_width=4, stroke_linecap="round")
    save(s, f"fx/bubble_pop_{i}", (0.5, 0.5), "bubble pop, 3 frames, play once (fired bubble, capture bubble)")


def sparkle(i):
    s = Svg(64, 64)
    k = [0.5, 1.0, 0.65][i]
    sparkle_shape(s, 32, 32, 26 * k, "#fff3a6")
    sparkle_shape(s, 32, 32, 14 * k, "#ffffff")
    if i == 1:
        for (x, y) in ((12, 14), (52, 50)):
            s.add("circle", cx=x, cy=y, r=3, fill="#fff3a6")
    save(s, f"fx/sparkle_{i}", (0.5, 0.5), "sparkle, 3 frames (pickups, secret area)")


def plus_one():
    """The "+1" that rises from a taken coin, drawn as shapes (no text in art)."""
    s = Svg(96, 72)
    gold, edge = "#ffd447", 6
    # plus
    s.add("path", d="M14 36 L42 36 M28 22 L28 50", fill="none", stroke=OUTLINE, stroke_width=14 + edge,
          stroke_linecap="round")
    s.add("path", d="M14 36 L42 36 M28 22 L28 50", fill="none", stroke=gold, stroke_width=12, stroke_linecap="round")
    # one: a flag at the top and a foot
    one = "M58 24 L70 14 L70 60 M58 60 L82 60"
    s.add("path", d=one, fill="none", stroke=OUTLINE, stroke_width=12 + edge, stroke_linecap="round",
          stroke_linejoin="round")
    s.add("path", d=one, fill="none", stroke=gold, stroke_width=10, stroke_linecap="round", stroke_linejoin="round")
    s.add("path", d="M17 33 L25 33", stroke="#ffffff", stroke_width=4, stroke_opacity=0.7, stroke_linecap="round")
    s.add("path", d="M67 20 L67 30", stroke="#ffffff", stroke_width=4, stroke_opacity=0.7, stroke_linecap="round")
    save(s, "fx/plus_one", (0.5, 0.5), "\"+1\" rising over a taken coin")


def burst(i):
    """Rays and a ring thrown out when a power-up is taken, 3 frames."""
    s = Svg(160, 160)
    c = 80
    t = i / 2
    op = [1, 0.9, 0.5][i]
    r0, r1 = 22 + 30 * t, 44 + 30 * t
    for k in range(10):
        a = math.radians(k * 36 + 18 * i)
        w = [10, 8, 5][i]
        s.add("line", x1=c + r0 * math.cos(a), y1=c + r0 * math.sin(a), x2=c + r1 * math.cos(a),
              y2=c + r1 * math.sin(a), stroke=OUTLINE, stroke_width=w + 4, stroke_linecap="round", stroke_opacity=op)
        s.add("line", x1=c + r0 * math.cos(a), y1=c + r0 * math.sin(a), x2=c + r1 * math.cos(a),
              y2=c + r1 * math.sin(a), stroke=["#fff3a6", "#ffd447", "#ffffff"][k % 3], stroke_width=w,
              stroke_linecap="round", stroke_opacity=op)
    s.add("circle", cx=c, cy=c, r=18 + 46 * t, fill="none", stroke="#ffffff", stroke_width=[8, 6, 3][i],
          stroke_opacity=op * 0.85)
    if i == 0:
        sparkle_shape(s, c, c, 30, "#ffffff")
    save(s, f"fx/burst_{i}", (0.5, 0.5), "power-up taken: rays and a ring, 3 frames, play once")


def main():
    for i in range(4):
        dust(i)
    for i in range(3):
        pop(i)
    for i in range(3):
        sparkle(i)
    plus_one()
    for i in range(3):
        burst(i)


if __name__ == "__main__":
    main()
