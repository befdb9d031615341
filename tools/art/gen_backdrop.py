"""Three backdrop layers, each horizontally tileable (the left and right edges match).

Shapes near an edge are drawn again one width over, and every wavy skyline uses
whole periods of the layer width, so copies laid side by side join without a seam.
Far layers are outlined in a deeper shade of their own colour instead of the
dark outline, which keeps them behind the play field.
"""
import math
import random

from svglib import OUTLINE, SW, Svg, darken, highlight, lighten, mix, n, save

W = 2048


def skyline(width, base, terms, steps=128, bottom=None, height=None):
    """Closed path under y = base + sum(a * sin(2 pi (k x / width) + p)); k whole numbers."""
    pts = []
    for i in range(steps + 1):
        x = width * i / steps
        y = base + sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in terms)
        pts.append((x, y))
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)
    return d + f" L{width} {bottom} L0 {bottom} Z", pts


def top_line(s, pts, color):
    """Outline along a skyline only, never down the layer's sides (that would show at the seams)."""
    s.add("path", d="M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts), fill="none", stroke=color,
          stroke_width=SW, stroke_linejoin="round")


def wrapped(x, r):
    """Copies of a shape at x of half-width r so it wraps around the layer's edges."""
    xs = [x]
    if x - r < 0:
        xs.append(x + W)
    if x + r > W:
        xs.append(x - W)
    return xs


def cloud(s, x, y, k):
    parts = [(-60, 10, 46), (0, -14, 60), (64, 6, 44), (30, 22, 40), (-28, 24, 38)]
    with s.g(transform=f"translate({n(x)} {n(y)}) scale({n(k)})"):
        for (dx, dy, r) in parts:
            s.add("circle", cx=dx, cy=dy, r=r + 3, fill="#b9d9f2")
        for (dx, dy, r) in parts:
            s.add("circle", cx=dx, cy=dy, r=r, fill=s.radial(dx - r * 0.3, dy - r * 0.5, r * 1.4,
                                                              [(0, "#ffffff"), (1, "#e6f3ff")]))


def sky():
    H = 1536
    s = Svg(W, H)
    s.add("rect", x=0, y=0, width=W, height=H,
          fill=s.linear(0, 0, 0, H, [(0, "#4fb3f5"), (0.55, "#9ad8ff"), (1, "#dff4ff")]))
    rnd = random.Random(7)
    for i in range(9):
        x = (i + 0.5) * W / 9 + rnd.uniform(-60, 60)
        y = rnd.uniform(140, 900)
        k = rnd.uniform(0.7, 1.4) * (0.7 + y / 1500)
        for xx in wrapped(x, 130 * k):
            cloud(s, xx, y, k)
    save(s, "backdrop/sky", (0.5, 0.5), "sky layer, 16x12 units, tiles horizontally")


def sun():
    """The sun and its glow: one picture, never tiled (the sky layer repeats; a sun must not)."""
    R = 330
    s = Svg(2 * R, 2 * R)
    s.add("circle", cx=R, cy=R, r=R, fill=s.radial(R, R, R, [(0, "#fff7c2", 0.9), (0.35, "#fff3a6", 0.45),
                                                            (1, "#fff3a6", 0)]))
    s.add("circle", cx=R, cy=R, r=92, fill=s.radial(R - 30, R - 30, 100, [(0, "#ffffff"), (0.5, "#fff3a6"),
                                                                         (1, "#ffd75e")]))
    save(s, "backdrop/sun", (0.5, 0.5), "the sun with its glow, 5.2 units; one copy, moved by the parallax")


def hills():
    H = 640
    s = Svg(W, H)
    far, far_pts = skyline(W, 260, [(70, 2, 0.3), (40, 5, 1.1), (18, 11, 2.0)], bottom=H)
    s.add("path", d=far, fill=s.linear(0, 150, 0, H, [(0, "#b9dcc9"), (1, "#8fc3b0")]))
    top_line(s, far_pts, "#79ad9b")
    near, pts = skyline(W, 380, [(60, 3, 2.2), (34, 7, 0.4), (12, 16, 1.3)], bottom=H)
    s.add("path", d=near, fill=s.linear(0, 300, 0, H, [(0, "#9ed68f"), (1, "#6fb56a")]))
    top_line(s, pts, "#5d9a5a")
    # soft light on the crests, drawn as a lighter line just below the skyline
    crest = "M" + " L".join(f"{n(x)} {n(y + 8)}" for x, y in pts)
    s.add("path", d=crest, fill="none", stroke="#c8f0b8", stroke_width=6, stroke_opacity=0.6)
    # distant little trees along the near hills (whole count, so they wrap evenly)
    for i in range(16):
        x = (i + 0.3) * W / 16
        y = 380 + 60 * math.sin(2 * math.pi * 3 * x / W + 2.2) + 34 * math.sin(2 * math.pi * 7 * x / W + 0.4) + \
            12 * math.sin(2 * math.pi * 16 * x / W + 1.3)
        s.add("rect", x=x - 4, y=y - 20, width=8, height=26, fill="#6e8f6a")
        s.add("ellipse", cx=x, cy=y - 36, rx=18, ry=26, fill="#7fbf76", stroke="#5d9a5a", stroke_width=SW)
    save(s, "backdrop/hills", (0.5, 1.0), "far hills layer, 16x5 units, tiles horizontally; bottom on the horizon")


HAZE = "#bfe6ff"
BACK_OUTLINE = "#2b4f45"


def hazed(c, t=0.18):
    return mix(c, HAZE, t)


def tree(s, x, base_y, h, crown, rnd):
    trunk_w = 22 + h * 0.03
    s.add("path", d=f"M{n(x - trunk_w / 2)} {n(base_y)} L{n(x - trunk_w * 0.35)} {n(base_y - h)} "
                    f"L{n(x + trunk_w * 0.35)} {n(base_y - h)} L{n(x + trunk_w / 2)} {n(base_y)} Z",
          fill=s.linear(x - trunk_w, 0, x + trunk_w, 0, [(0, hazed("#a0714a")), (1, hazed("#6b4526"))]), stroke=BACK_OUTLINE,
          stroke_width=SW, stroke_linejoin="round")
    blobs = [(0, -h - crown * 0.3, crown), (-crown * 0.7, -h + crown * 0.15, crown * 0.72),
             (crown * 0.72, -h + crown * 0.2, crown * 0.7), (crown * 0.1, -h - crown * 1.0, crown * 0.6)]
    for (dx, dy, r) in blobs:
        s.add("circle", cx=x + dx, cy=base_y + dy, r=r, fill=hazed("#3f9e4d"), stroke=BACK_OUTLINE, stroke_width=SW)
    for (dx, dy, r) in blobs:
        s.add("circle", cx=x + dx, cy=base_y + dy, r=r - SW / 2,
              fill=s.radial(x + dx - r * 0.35, base_y + dy - r * 0.45, r * 1.3,
                            [(0, hazed("#8ee07a")), (0.55, hazed("#52b85a")), (1, hazed("#3a8f47"))]))
    highlight(s, x - crown * 0.35, base_y - h - crown * 0.8, crown * 0.25, crown * 0.14, opacity=0.5)


def trees():
    H = 768
    s = Svg(W, H)
    ground = 700
    rnd = random.Random(11)
    # bushes behind the trees
    for i in range(22):
        x = (i + 0.5) * W / 22
        r = 50 + 20 * math.sin(i * 1.7)
        for xx in wrapped(x, r):
            s.add("circle", cx=xx, cy=ground - 10, r=r, fill=hazed("#4ea852"), stroke="#2f6e3a", stroke_width=SW)
    for i in range(7):
        x = (i + 0.5) * W / 7 + rnd.uniform(-70, 70)
        h = rnd.uniform(230, 360)
        crown = rnd.uniform(95, 130)
        for xx in wrapped(x, crown * 1.5):
            tree(s, xx, ground, h, crown, rnd)
    band, band_pts = skyline(W, ground - 6, [(8, 8, 0.0), (4, 21, 1.0)], bottom=H)
    s.add("path", d=band, fill=s.linear(0, ground - 20, 0, H, [(0, hazed("#5cc454")), (1, hazed("#3b8f3f"))]))
    top_line(s, band_pts, BACK_OUTLINE)
    for i in range(32):
        x = (i + 0.5) * W / 32
        s.add("path", d=f"M{n(x - 8)} {ground + 6} Q{n(x - 2)} {ground - 14} {n(x)} {ground - 22} "
                        f"Q{n(x + 3)} {ground - 10} {n(x + 9)} {ground + 6}",
              fill=hazed("#7fdc6a"), stroke="#2f6e3a", stroke_width=2)
    save(s, "backdrop/trees", (0.5, 1.0), "near trees layer, 16x6 units, tiles horizontally; bottom at the ground")


def main():
    sky()
    sun()
    hills()
    trees()


if __name__ == "__main__":
    main()
