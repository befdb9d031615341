"""Shared drawing helpers for the game's SVG art.

Everything here produces plain SVG that nanosvg (SDL2_image's loader) draws
correctly: paths and basic shapes, solid fills and strokes, and linear/radial
gradients in userSpaceOnUse coordinates. No filters, masks, text or CSS.

House style: bright cartoon shapes, a 3 px dark outline at 128 px per world
unit, a soft highlight at the top left, shading darker towards the bottom right.
"""
import math
import os

PX = 128  # pixels per world unit
OUTLINE = "#1d2b3a"
SW = 3  # outline width in pixels at PX

# Everything written by save(), for the README and the manifest.
MANIFEST = []


# ---------------------------------------------------------------- numbers, colours

def n(v):
    """Short number text: at most two decimals, no trailing zeros."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in t)


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# ---------------------------------------------------------------- document

def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = n(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


class Svg:
    """One SVG document, sized in pixels; gradients get ids unique to the file."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.stack = [[]]
        self._ids = 0

    def uid(self, prefix="g"):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def add(self, tag, **kw):
        self.stack[-1].append(f"<{tag} {_attrs(kw)}/>")

    def raw(self, text):
        self.stack[-1].append(text)

    class _Group:
        def __init__(self, svg, kw):
            self.svg, self.kw = svg, kw

        def __enter__(self):
            self.svg.stack.append([])
            return self.svg

        def __exit__(self, *exc):
            inner = self.svg.stack.pop()
            a = _attrs(self.kw)
            self.svg.stack[-1].append(f"<g{(' ' + a) if a else ''}>" + "".join(inner) + "</g>")

    def g(self, **kw):
        return Svg._Group(self, kw)

    # gradients, always in userSpaceOnUse
    def _stops(self, stops):
        parts = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            parts.append(f'<stop {_attrs({"offset": off, "stop-color": col, "stop-opacity": op})}/>')
        return "".join(parts)

    def linear(self, x1, y1, x2, y2, stops):
        gid = self.uid("l")
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f'{_attrs(dict(x1=x1, y1=y1, x2=x2, y2=y2))}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None, transform=None):
        gid = self.uid("r")
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f'{_attrs(dict(cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientTransform=transform))}>'
            f'{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        assert len(self.stack) == 1, "unclosed group"
        w, h = n(self.w), n(self.h)
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}">' + defs + "".join(self.stack[0]) + "</svg>\n")


# ---------------------------------------------------------------- shading

def shade(svg, base, x, y, w, h, light=0.45, dark=0.28):
    """Radial fill lit from the top left of the box (x, y, w, h)."""
    r = 0.95 * max(w, h)
    return svg.radial(x + 0.32 * w, y + 0.26 * h, r,
                      [(0, lighten(base, light)), (0.5, base), (1, darken(base, dark))])


def vshade(svg, base, y0, y1, light=0.35, dark=0.25):
    """Vertical linear fill, light at the top."""
    return svg.linear(0, y0, 0, y1, [(0, lighten(base, light)), (0.55, base), (1, darken(base, dark))])


def stroke(width=SW, color=OUTLINE):
    return dict(stroke=color, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")


def highlight(svg, cx, cy, rx, ry, rot=-30, opacity=0.75):
    """Soft white glint: an ellipse fading out towards its rim."""
    fill = svg.radial(0, 0, 1, [(0, "#ffffff", opacity), (0.6, "#ffffff", opacity * 0.55), (1, "#ffffff", 0)],
                      transform=f"translate({n(cx)} {n(cy)}) rotate({n(rot)}) scale({n(rx)} {n(ry)})")
    svg.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill,
            transform=f"rotate({n(rot)} {n(cx)} {n(cy)})")


# ---------------------------------------------------------------- outlined shapes

def circle(svg, cx, cy, r, base, outline=True, shine=True, sw=SW, **kw):
    svg.add("circle", cx=cx, cy=cy, r=r, fill=shade(svg, base, cx - r, cy - r, 2 * r, 2 * r),
            **(stroke(sw) if outline else {}), **kw)
    if shine:
        highlight(svg, cx - r * 0.38, cy - r * 0.42, r * 0.32, r * 0.2)


def ellipse(svg, cx, cy, rx, ry, base, outline=True, shine=True, sw=SW, **kw):
    svg.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry,
            fill=shade(svg, base, cx - rx, cy - ry, 2 * rx, 2 * ry), **(stroke(sw) if outline else {}), **kw)
    if shine:
        highlight(svg, cx - rx * 0.4, cy - ry * 0.45, rx * 0.3, ry * 0.18)


def rrect(svg, x, y, w, h, rx, base, outline=True, shine=True, sw=SW, fill=None, **kw):
    svg.add("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx,
            fill=fill or shade(svg, base, x, y, w, h), **(stroke(sw) if outline else {}), **kw)
    if shine:
        highlight(svg, x + w * 0.26, y + h * 0.22, w * 0.18, min(h * 0.1, w * 0.1) + 2)


def path(svg, d, base, bbox, outline=True, sw=SW, fill=None, **kw):
    x, y, w, h = bbox
    svg.add("path", d=d, fill=fill or shade(svg, base, x, y, w, h), **(stroke(sw) if outline else {}), **kw)


def line(svg, x1, y1, x2, y2, width=SW, color=OUTLINE, **kw):
    svg.add("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=color, stroke_width=width, stroke_linecap="round", **kw)


def poly_d(points, closed=True):
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def rounded_poly_d(points, r):
    """Closed polygon with corners rounded by quadratic curves of radius about r."""
    m = len(points)
    segs = []
    for i in range(m):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % m]
        d1 = math.dist(p0, p1)
        d2 = math.dist(p1, p2)
        t1 = min(r, d1 / 2) / d1
        t2 = min(r, d2 / 2) / d2
        a = (p1[0] + (p0[0] - p1[0]) * t1, p1[1] + (p0[1] - p1[1]) * t1)
        b = (p1[0] + (p2[0] - p1[0]) * t2, p1[1] + (p2[1] - p1[1]) * t2)
        segs.append((a, p1, b))
    d = f"M{n(segs[0][0][0])} {n(segs[0][0][1])}"
    for i, (a, c, b) in enumerate(segs):
        if i:
            d += f" L{n(a[0])} {n(a[1])}"
        d += f" Q{n(c[0])} {n(c[1])} {n(b[0])} {n(b[1])}"
    return d + " Z"


def star_points(cx, cy, R, r, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        a = math.radians(rot + i * 180 / k)
        rad = R if i % 2 == 0 else r
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def heart_d(cx, cy, s):
    """Heart of width about 2s centred on (cx, cy)."""
    return (f"M{n(cx)} {n(cy + s * 0.95)} "
            f"C{n(cx - s * 0.35)} {n(cy + s * 0.6)} {n(cx - s * 1.05)} {n(cy + s * 0.2)} {n(cx - s * 1.0)} {n(cy - s * 0.3)} "
            f"C{n(cx - s * 0.95)} {n(cy - s * 0.9)} {n(cx - s * 0.2)} {n(cy - s * 1.0)} {n(cx)} {n(cy - s * 0.45)} "
            f"C{n(cx + s * 0.2)} {n(cy - s * 1.0)} {n(cx + s * 0.95)} {n(cy - s * 0.9)} {n(cx + s * 1.0)} {n(cy - s * 0.3)} "
            f"C{n(cx + s * 1.05)} {n(cy + s * 0.2)} {n(cx + s * 0.35)} {n(cy + s * 0.6)} {n(cx)} {n(cy + s * 0.95)} Z")


def wave_d(x0, x1, ybase, amp, periods, bottom, steps=48, phase=0.0):
    """Filled band under a sine top edge; whole periods keep the ends equal (tileable)."""
    pts = []
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        t = (x - x0) / (x1 - x0)
        pts.append((x, ybase + amp * math.sin(2 * math.pi * (periods * t + phase))))
    d = f"M{n(x0)} {n(bottom)} L" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)
    return d + f" L{n(x1)} {n(bottom)} Z"


# ---------------------------------------------------------------- faces

def eye(svg, cx, cy, r, look=(0.25, 0.0), blink=False, pupil=0.55):
    """Big cartoon eye; look is the pupil offset as a share of r."""
    if blink:
        svg.add("path", d=f"M{n(cx - r)} {n(cy)} Q{n(cx)} {n(cy + r * 0.7)} {n(cx + r)} {n(cy)}",
                fill="none", **stroke(SW))
        return
    svg.add("ellipse", cx=cx, cy=cy, rx=r * 0.86, ry=r, fill="#ffffff", **stroke(SW * 0.8))
    px, py = cx + look[0] * r, cy + look[1] * r
    svg.add("ellipse", cx=px, cy=py, rx=r * pupil * 0.8, ry=r * pupil, fill=OUTLINE)
    svg.add("circle", cx=px - r * pupil * 0.3, cy=py - r * pupil * 0.4, r=r * pupil * 0.3, fill="#ffffff")


def x_eye(svg, cx, cy, r):
    line(svg, cx - r, cy - r, cx + r, cy + r, SW * 1.3)
    line(svg, cx - r, cy + r, cx + r, cy - r, SW * 1.3)


def spiral_eye(svg, cx, cy, r):
    pts = []
    for i in range(40):
        a = i * 0.45
        rad = r * i / 40
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    svg.add("circle", cx=cx, cy=cy, r=r * 1.05, fill="#ffffff", **stroke(SW * 0.8))
    svg.add("path", d=poly_d(pts, closed=False), fill="none", **stroke(SW * 0.8))


# ---------------------------------------------------------------- output

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "data", "art"))


def save(svg, rel, pivot=(0.5, 0.5), note="", ui=False):
    """Writes data/art/<rel>.svg and records it. pivot is (x from left, y from top) in 0..1 of the
    picture, as drawn here; the manifest and README give it from the bottom, as the renderer takes it."""
    path_ = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", encoding="utf-8") as f:
        f.write(svg.text())
    MANIFEST.append(dict(file=rel + ".svg", w=svg.w, h=svg.h, pivot=pivot, note=note, ui=ui))
