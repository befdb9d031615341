"""Harmless ambient creatures: bee, ladybug, worm and butterflies. They face left."""
import math

from gen_more_enemies import wing
from svglib import OUTLINE, SW, Svg, darken, eye, highlight, lighten, n, save, shade, stroke


def bee(i):
    s = Svg(96, 88)
    cx, cy = 50, 52
    wing(s, cx + 6, cy - 14, 30, [-20, -60][i] + 20)
    s.add("path", d=f"M{cx + 30} {cy} L{cx + 42} {cy + 2} L{cx + 30} {cy + 6} Z", fill=OUTLINE)
    s.add("ellipse", cx=cx, cy=cy, rx=32, ry=22, fill=shade(s, "#ffd23f", cx - 32, cy - 22, 64, 44), **stroke())
    for x in (cx - 2, cx + 14):
        s.add("path", d=f"M{x} {cy - 21} Q{x + 6} {cy} {x} {cy + 21}", fill="none", stroke=OUTLINE, stroke_width=7)
    eye(s, cx - 18, cy - 4, 9, look=(-0.4, 0), pupil=0.55)
    s.add("path", d=f"M{cx - 26} {cy + 10} Q{cx - 20} {cy + 15} {cx - 14} {cy + 10}", fill="none", **stroke())
    s.add("path", d=f"M{cx - 20} {cy - 20} Q{cx - 26} {cy - 34} {cx - 34} {cy - 36}", fill="none", **stroke())
    highlight(s, cx - 14, cy - 12, 9, 5)
    wing(s, cx - 2, cy - 14, 34, [-20, -60][i] - 10)
    save(s, f"level/bug_bee_{i}", (0.5, cy / 88), "bee (ambient), wing loop, 2 frames")


def ladybug(i):
    s = Svg(96, 64)
    cx, cy = 50, 40
    for k, dx in enumerate((-14, 0, 14)):
        off = 4 if (k + i) % 2 else -4
        s.add("path", d=f"M{cx + dx} {cy + 8} l{off} 12", fill="none", **stroke(SW * 1.2))
    s.add("circle", cx=cx - 26, cy=cy + 2, r=12, fill="#2c3a47", **stroke())
    eye(s, cx - 30, cy, 5, look=(-0.4, 0), pupil=0.6)
    s.add("path", d=f"M{cx - 30} {cy + 18} A30 26 0 0 1 {cx + 30} {cy + 18} Z",
          fill=shade(s, "#ff4d4d", cx - 30, cy - 10, 60, 30), **stroke())
    s.add("line", x1=cx - 2, y1=cy - 8, x2=cx - 2, y2=cy + 18, stroke=OUTLINE, stroke_width=SW)
    for (x, y, r) in ((cx - 16, cy + 4, 5), (cx + 12, cy + 2, 6), (cx + 4, cy + 12, 4), (cx - 8, cy - 2, 3)):
        s.add("circle", cx=x, cy=y, r=r, fill=OUTLINE)
    highlight(s, cx - 14, cy - 4, 8, 4)
    save(s, f"level/bug_ladybug_{i}", (0.5, (cy + 20) / 64), "ladybug (ambient), crawl loop, 2 frames")


def worm(i):
    s = Svg(128, 56)
    base = "#ff9eb5"
    hump = [10, 2][i]
    length = [80, 92][i]
    x0 = 16
    pts = []
    for k in range(0, 21):
        t = k / 20
        x = x0 + t * length
        y = 44 - hump * math.sin(math.pi * min(1, max(0, (t - 0.25) / 0.5)))
        pts.append((x, y))
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)
    s.add("path", d=d, fill="none", stroke=OUTLINE, stroke_width=22, stroke_linecap="round", stroke_linejoin="round")
    s.add("path", d=d, fill="none", stroke=base, stroke_width=16, stroke_linecap="round", stroke_linejoin="round")
    for k in range(5, 20, 3):
        x, y = pts[k]
        s.add("line", x1=x, y1=y - 7, x2=x, y2=y + 7, stroke=darken(base, 0.2), stroke_width=2.5)
    hx, hy = pts[0]
    eye(s, hx - 1, hy - 4, 5, look=(-0.4, 0), pupil=0.6)
    s.add("path", d=f"M{n(x0 + 6)} {n(pts[2][1] - 4)} L{n(x0 + 6 + length * 0.6)} {n(pts[12][1] - 5)}", fill="none",
          stroke="#ffffff", stroke_width=3, stroke_opacity=0.5, stroke_linecap="round")
    save(s, f"level/bug_worm_{i}", (0.5, 52 / 56), "worm (ambient), crawl loop, 2 frames")


def butterfly(i, color, tag):
    s = Svg(80, 72)
    cx, cy = 40, 38
    k = [1.0, 0.35][i]
    for sgn in (-1, 1):
        with s.g(transform=f"translate({cx} {cy}) scale({n(sgn * k)} 1)"):
            s.add("path", d="M0 -2 Q14 -34 34 -24 Q38 -6 0 2 Z", fill=shade(s, color, 0, -34, 38, 36), **stroke())
            s.add("path", d="M0 2 Q26 6 26 24 Q10 30 0 6 Z", fill=shade(s, lighten(color, 0.2), 0, 2, 26, 28),
                  **stroke())
            s.add("circle", cx=20, cy=-16, r=5, fill="#ffffff", fill_opacity=0.7)
    s.add("ellipse", cx=cx, cy=cy + 2, rx=4, ry=16, fill="#2c3a47", **stroke(SW * 0.7))
    s.add("path", d=f"M{cx - 2} {cy - 12} Q{cx - 8} {cy - 26} {cx - 14} {cy - 28} M{cx + 2} {cy - 12} "
                    f"Q{cx + 8} {cy - 26} {cx + 14} {cy - 28}", fill="none", **stroke(SW * 0.7))
    save(s, f"level/bug_butterfly_{tag}_{i}", (0.5, 0.5), "butterfly (ambient), flutter loop, 2 frames")


def main():
    for i in range(2):
        bee(i)
        ladybug(i)
        worm(i)
        butterfly(i, "#ff8fd0", "pink")
        butterfly(i, "#7ec8ff", "blue")


if __name__ == "__main__":
    main()
