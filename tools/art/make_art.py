#!/usr/bin/env python3
"""Draws the catalogue pictures (cards, sets, chests, pets, shop and reward icons)
into data/art/ from shape parameters. Python 3 standard library only.

House style: bright cartoon, rounded shapes, 3 px outline #1d2b3a (128 px per
world unit), a soft highlight at the top left, gradients in user space only,
no text. Run from anywhere: python3 tools/art/make_art.py [--check]
--check only verifies that every picture named by data/catalogues exists.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
DATA = os.path.join(ROOT, 'data')
INK = '#1d2b3a'


def hex2rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = hex2rgb(a), hex2rgb(b)
    return rgb2hex([a[i] + (b[i] - a[i]) * t for i in range(3)])


def light(c, t=0.35):
    return mix(c, '#ffffff', t)


def dark(c, t=0.25):
    return mix(c, '#000000', t)


class Svg:
    """One picture: shapes in order, gradients collected in <defs>."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.sw = 3.0
        self._ids = 0

    # Vertical gradient from a lighter top to a darker bottom, in user space.
    def grad(self, color, y0, y1, x0=None, x1=None):
        self._ids += 1
        gid = 'g%d' % self._ids
        x0 = 0 if x0 is None else x0
        x1 = 0 if x1 is None else x1
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (gid, x0, y0, x1, y1, light(color, 0.3), dark(color, 0.12)))
        return 'url(#%s)' % gid

    def _paint(self, fill, stroke, extra=''):
        s = ' fill="%s"' % fill
        if stroke:
            s += ' stroke="%s" stroke-width="%.2f" stroke-linejoin="round" stroke-linecap="round"' % (INK, self.sw)
        return s + extra

    def add(self, text):
        self.body.append(text)

    def circle(self, cx, cy, r, color, stroke=True, g=True, opacity=None):
        fill = self.grad(color, cy - r, cy + r) if g else color
        op = ' opacity="%.2f"' % opacity if opacity is not None else ''
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f"%s/>' % (cx, cy, r, self._paint(fill, stroke, op)))

    def ellipse(self, cx, cy, rx, ry, color, stroke=True, g=True, rot=0, opacity=None):
        fill = self.grad(color, cy - ry, cy + ry) if g else color
        tr = ' transform="rotate(%.1f %.1f %.1f)"' % (rot, cx, cy) if rot else ''
        op = ' opacity="%.2f"' % opacity if opacity is not None else ''
        self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"%s%s/>'
                 % (cx, cy, rx, ry, self._paint(fill, stroke, op), tr))

    def rect(self, x, y, w, h, color, r=8, stroke=True, g=True, rot=0):
        fill = self.grad(color, y, y + h) if g else color
        tr = ' transform="rotate(%.1f %.1f %.1f)"' % (rot, x + w / 2, y + h / 2) if rot else ''
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f"%s%s/>'
                 % (x, y, w, h, r, self._paint(fill, stroke), tr))

    def path(self, d, color, stroke=True, g=True, y0=0, y1=128, opacity=None):
        fill = 'none' if color is None else (self.grad(color, y0, y1) if g else color)
        op = ' opacity="%.2f"' % opacity if opacity is not None else ''
        self.add('<path d="%s"%s/>' % (d, self._paint(fill, stroke, op)))

    def poly(self, pts, color, stroke=True, g=True):
        ys = [p[1] for p in pts]
        fill = self.grad(color, min(ys), max(ys)) if g else color
        self.add('<polygon points="%s"%s/>' % (' '.join('%.1f,%.1f' % p for p in pts), self._paint(fill, stroke)))

    def line(self, x1, y1, x2, y2, width=None, color=INK):
        self.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%.2f" stroke-linecap="round"/>'
                 % (x1, y1, x2, y2, color, width if width else self.sw))

    def stroke_path(self, d, width=None, color=INK):
        self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linecap="round" stroke-linejoin="round"/>'
                 % (d, color, width if width else self.sw))

    def shine(self, cx, cy, rx, ry, rot=-30):
        """The soft top-left highlight of a rounded body."""
        self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" opacity="0.45" transform="rotate(%.1f %.1f %.1f)"/>'
                 % (cx, cy, rx, ry, rot, cx, cy))

    def eye(self, x, y, r=6, look=(0.3, 0.2)):
        self.circle(x, y, r, '#ffffff', g=False)
        self.circle(x + look[0] * r * 0.4, y + look[1] * r * 0.4, r * 0.55, INK, stroke=False, g=False)
        self.circle(x + look[0] * r * 0.4 - r * 0.2, y + look[1] * r * 0.4 - r * 0.25, r * 0.2, '#ffffff', stroke=False, g=False)

    def closed_eye(self, x, y, r=6):
        self.stroke_path('M%.1f %.1f Q%.1f %.1f %.1f %.1f' % (x - r, y, x, y + r * 0.8, x + r, y))

    def smile(self, x, y, w=8):
        self.stroke_path('M%.1f %.1f Q%.1f %.1f %.1f %.1f' % (x - w, y, x, y + w * 0.8, x + w, y))

    def cheek(self, x, y, r=5):
        self.circle(x, y, r, '#ff8fa3', stroke=False, g=False, opacity=0.6)

    def group(self, draw, x, y, scale):
        """Draws `draw(self)` (in 128 x 128 units) moved and scaled, keeping a 3 px outline."""
        outer_sw = self.sw
        self.sw = outer_sw / scale
        self.add('<g transform="translate(%.1f %.1f) scale(%.4f)">' % (x, y, scale))
        draw(self)
        self.add('</g>')
        self.sw = outer_sw

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h, ''.join(self.defs), '\n'.join(self.body)))


def star_shape(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- card motifs: each draws into a 128 x 128 box --------------------------------

def fox(s):
    s.poly([(28, 40), (40, 12), (56, 40)], '#ff8a3d')
    s.poly([(100, 40), (88, 12), (72, 40)], '#ff8a3d')
    s.path('M20 52 Q64 24 108 52 Q104 96 64 112 Q24 96 20 52 Z', '#ff8a3d', y0=30, y1=112)
    s.path('M40 82 Q64 74 88 82 Q80 104 64 110 Q48 104 40 82 Z', '#fff4e6', g=False)
    s.shine(42, 48, 14, 7)
    s.eye(48, 66, 6); s.eye(80, 66, 6)
    s.circle(64, 88, 6, INK, g=False)


def rabbit(s):
    s.ellipse(48, 30, 10, 28, '#e8e8f0'); s.ellipse(80, 30, 10, 28, '#e8e8f0')
    s.ellipse(48, 32, 4, 18, '#ffb3c6', stroke=False, g=False); s.ellipse(80, 32, 4, 18, '#ffb3c6', stroke=False, g=False)
    s.circle(64, 80, 36, '#f2f2f8')
    s.shine(48, 62, 13, 7)
    s.eye(50, 76, 6); s.eye(78, 76, 6)
    s.ellipse(64, 90, 5, 4, '#ff8fa3', g=False)
    s.cheek(40, 92); s.cheek(88, 92)


def hedgehog(s):
    pts = []
    for i in range(15):
        a = math.radians(180 + i * 180 / 14)
        r = 52 if i % 2 == 0 else 38
        pts.append((64 + r * math.cos(a), 86 + r * math.sin(a) * 1.1))
    pts += [(112, 96), (16, 96)]
    s.poly(pts, '#8d6e63')
    s.ellipse(84, 92, 30, 22, '#f5d6a8')
    s.shine(40, 56, 14, 7)
    s.eye(86, 86, 5)
    s.circle(112, 96, 6, INK, g=False)
    s.ellipse(64, 112, 40, 6, '#6d4c41', stroke=False, g=False, opacity=0.3)


def squirrel(s):
    s.path('M84 110 Q124 100 112 56 Q104 20 80 30 Q100 52 84 72 Z', '#d9773a', y0=20, y1=110)
    s.circle(56, 84, 28, '#e58a45')
    s.circle(52, 48, 22, '#e58a45')
    s.poly([(36, 34), (38, 16), (50, 30)], '#e58a45'); s.poly([(60, 28), (68, 12), (70, 32)], '#e58a45')
    s.ellipse(56, 90, 14, 16, '#ffe0b2', g=False)
    s.shine(44, 40, 9, 5)
    s.eye(46, 46, 5); s.eye(62, 46, 5)
    s.circle(54, 58, 3.5, INK, g=False)
    s.ellipse(56, 104, 9, 7, '#a1887f')


def owl(s):
    s.path('M24 40 L40 24 L64 34 L88 24 L104 40 Q112 100 64 116 Q16 100 24 40 Z', '#8e6bbf', y0=24, y1=116)
    s.ellipse(64, 92, 24, 20, '#d9c8f0', g=False)
    s.circle(46, 56, 16, '#ffffff', g=False); s.circle(82, 56, 16, '#ffffff', g=False)
    s.circle(48, 58, 8, INK, stroke=False, g=False); s.circle(80, 58, 8, INK, stroke=False, g=False)
    s.circle(45, 55, 2.5, '#ffffff', stroke=False, g=False); s.circle(77, 55, 2.5, '#ffffff', stroke=False, g=False)
    s.poly([(58, 72), (70, 72), (64, 84)], '#ffb300')
    s.shine(36, 38, 10, 5)


def bear(s):
    s.circle(32, 36, 14, '#a0673d'); s.circle(96, 36, 14, '#a0673d')
    s.circle(64, 70, 44, '#a0673d')
    s.ellipse(64, 88, 22, 16, '#e0b48a', g=False)
    s.shine(44, 44, 16, 8)
    s.eye(46, 64, 6); s.eye(82, 64, 6)
    s.ellipse(64, 80, 8, 6, INK, g=False)
    s.smile(64, 90, 7)


def deer(s):
    for sx in (1, -1):
        x0 = 64 + sx * 18
        s.stroke_path('M%.0f 40 L%.0f 14 M%.0f 28 L%.0f 18 M%.0f 22 L%.0f 8' %
                      (x0, x0 + sx * 10, x0 + sx * 5, x0 + sx * 20, x0 + sx * 8, x0 - sx * 2), width=6, color='#8d6e63')
    s.ellipse(36, 52, 14, 8, '#c98a52', rot=-25); s.ellipse(92, 52, 14, 8, '#c98a52', rot=25)
    s.path('M40 50 Q64 34 88 50 Q92 80 64 112 Q36 80 40 50 Z', '#c98a52', y0=36, y1=112)
    s.circle(54, 42, 3, '#fff3e0', stroke=False, g=False); s.circle(72, 38, 3, '#fff3e0', stroke=False, g=False)
    s.shine(52, 52, 9, 5)
    s.eye(52, 66, 6); s.eye(76, 66, 6)
    s.ellipse(64, 100, 8, 6, INK, g=False)


def wolf(s):
    s.poly([(26, 50), (32, 10), (56, 38)], '#8a9bb0'); s.poly([(102, 50), (96, 10), (72, 38)], '#8a9bb0')
    s.path('M22 54 Q64 22 106 54 L92 92 Q64 122 36 92 Z', '#8a9bb0', y0=30, y1=116)
    s.path('M42 84 Q64 76 86 84 Q78 112 64 114 Q50 112 42 84 Z', '#e6ecf2', g=False)
    s.shine(42, 50, 14, 7)
    s.path('M40 64 L56 60 L54 68 Z', '#ffffff', g=False); s.path('M88 64 L72 60 L74 68 Z', '#ffffff', g=False)
    s.circle(51, 64, 3, INK, stroke=False, g=False); s.circle(77, 64, 3, INK, stroke=False, g=False)
    s.ellipse(64, 88, 8, 6, INK, g=False)


def fish(s):
    s.poly([(96, 64), (122, 40), (122, 88)], '#ff9f1c')
    s.ellipse(60, 64, 44, 30, '#ffbf3c')
    s.path('M44 40 Q60 24 76 38', '#ff9f1c', y0=24, y1=40)
    s.stroke_path('M70 44 Q78 64 70 84', color='#e07b00')
    s.shine(42, 48, 14, 6)
    s.eye(36, 58, 7)
    s.smile(30, 74, 5)


def crab(s):
    s.circle(22, 40, 14, '#ef5350'); s.circle(106, 40, 14, '#ef5350')
    s.path('M14 34 L24 40', None); s.path('M114 34 L104 40', None)
    for x in (30, 40, 88, 98):
        s.stroke_path('M%d 86 L%d 108' % (x, x + (-10 if x < 64 else 10)), width=5)
    s.ellipse(64, 78, 42, 28, '#ef5350')
    s.line(50, 52, 46, 36); s.line(78, 52, 82, 36)
    s.eye(46, 34, 6); s.eye(82, 34, 6)
    s.shine(46, 64, 14, 6)
    s.smile(64, 84, 9)


def starfish(s):
    s.poly(star_shape(64, 68, 54, 24, rot=-90), '#ff8a65')
    for a in range(5):
        ang = math.radians(-90 + a * 72)
        s.circle(64 + 34 * math.cos(ang), 68 + 34 * math.sin(ang), 3, '#ffd0b5', stroke=False, g=False)
    s.shine(52, 50, 10, 5)
    s.eye(56, 64, 5); s.eye(72, 64, 5)
    s.smile(64, 76, 6)


def jellyfish(s):
    for i, x in enumerate((38, 52, 66, 80, 94)):
        s.stroke_path('M%d 70 Q%d 86 %d 98 Q%d 108 %d 120' % (x, x - 8, x, x + 8, x - 2), width=4, color='#ba68c8')
    s.path('M18 72 Q18 16 64 16 Q110 16 110 72 Q98 66 88 74 Q76 66 64 74 Q52 66 40 74 Q30 66 18 72 Z', '#e1a6f0', y0=16, y1=74)
    s.shine(40, 32, 14, 7)
    s.eye(50, 50, 6); s.eye(78, 50, 6)
    s.cheek(40, 60); s.cheek(88, 60)


def turtle(s):
    s.circle(104, 70, 14, '#9ccc65')
    for x, y in ((34, 96), (88, 96), (30, 60), (92, 56)):
        s.ellipse(x, y, 12, 8, '#9ccc65')
    s.path('M16 84 Q20 30 64 28 Q108 30 108 84 Z', '#43a047', y0=28, y1=84)
    s.poly([(52, 46), (76, 46), (82, 64), (64, 76), (46, 64)], '#66bb6a')
    s.line(16, 84, 108, 84)
    s.shine(38, 44, 12, 6)
    s.eye(106, 66, 4.5)


def octopus(s):
    for i in range(6):
        x = 26 + i * 15
        s.path('M%d 76 Q%d 100 %d 112 Q%d 118 %d 108 Q%d 96 %d 76 Z' % (x, x - 6, x - 2, x + 6, x + 8, x + 8, x + 12),
               '#ab47bc', y0=76, y1=118)
    s.ellipse(64, 56, 40, 38, '#ba68c8')
    s.shine(46, 36, 14, 8)
    s.eye(50, 58, 7); s.eye(78, 58, 7)
    s.ellipse(64, 76, 6, 4, '#8e24aa', g=False)


def seahorse(s):
    s.path('M60 20 Q92 18 90 44 Q88 56 74 58 Q90 70 84 90 Q78 112 58 112 Q44 112 48 100 Q60 104 64 94 Q66 80 52 72 Q38 64 44 44 Q36 40 30 44 Q30 30 44 30 Q50 20 60 20 Z',
           '#ffca28', y0=18, y1=112)
    s.path('M62 22 L56 10 L70 18 L74 8 L80 22', '#ffb300')
    s.path('M58 70 Q44 82 50 96', None)
    s.shine(60, 30, 9, 5)
    s.eye(70, 36, 5)


def whale(s):
    s.path('M98 56 Q112 30 124 36 Q116 50 120 64 Q108 60 98 66 Z', '#4f83cc', y0=30, y1=66)
    s.path('M12 78 Q12 40 56 40 Q100 40 104 72 Q104 108 56 108 Q12 108 12 78 Z', '#5c9ded', y0=40, y1=108)
    s.path('M16 86 Q56 96 100 84 Q96 106 56 106 Q20 106 16 86 Z', '#d6e8ff', g=False)
    s.stroke_path('M52 26 Q50 14 42 10 M52 26 Q54 14 62 10', width=4, color='#4fc3f7')
    s.shine(34, 52, 14, 7)
    s.eye(38, 70, 6)
    s.smile(28, 86, 5)


def apple(s):
    s.path('M64 36 Q96 20 110 54 Q116 100 84 112 Q72 116 64 110 Q56 116 44 112 Q12 100 18 54 Q32 20 64 36 Z',
           '#e53935', y0=24, y1=116)
    s.stroke_path('M64 38 Q62 22 70 12', width=5, color='#6d4c41')
    s.path('M68 24 Q86 8 100 18 Q86 32 68 24 Z', '#66bb6a')
    s.shine(38, 50, 12, 7)


def cherry(s):
    s.stroke_path('M40 84 Q52 40 78 18 M88 78 Q84 44 78 18', width=4, color='#558b2f')
    s.path('M78 18 Q98 8 110 22 Q94 32 78 18 Z', '#7cb342')
    s.circle(40, 90, 22, '#d81b60'); s.circle(88, 86, 22, '#d81b60')
    s.shine(32, 80, 7, 4); s.shine(80, 76, 7, 4)


def pear(s):
    s.path('M64 22 Q80 22 82 46 Q84 62 100 78 Q112 112 64 116 Q16 112 28 78 Q44 62 46 46 Q48 22 64 22 Z',
           '#c0ca33', y0=22, y1=116)
    s.stroke_path('M64 24 Q64 14 70 8', width=5, color='#6d4c41')
    s.path('M68 14 Q80 4 92 10 Q82 22 68 14 Z', '#66bb6a')
    s.shine(48, 76, 10, 7)


def banana(s):
    s.path('M20 40 Q24 100 84 108 Q112 110 118 92 Q96 98 76 90 Q40 74 34 36 Z', '#ffeb3b', y0=36, y1=110)
    s.path('M34 36 L30 22 L20 24 L20 40 Z', '#8d6e63')
    s.stroke_path('M30 48 Q40 84 82 98', width=2.5, color='#f9a825')
    s.shine(30, 56, 5, 10, rot=-20)


def orange(s):
    s.circle(64, 68, 46, '#ffa726')
    for x, y in ((44, 60), (60, 84), (84, 64), (74, 96), (40, 86)):
        s.circle(x, y, 2, '#f57c00', stroke=False, g=False)
    s.path('M62 22 Q80 6 96 16 Q84 30 62 22 Z', '#66bb6a')
    s.shine(44, 44, 14, 8)


def strawberry(s):
    s.path('M22 40 Q64 24 106 40 Q108 84 64 118 Q20 84 22 40 Z', '#ef5350', y0=24, y1=118)
    for x, y in ((44, 56), (64, 52), (84, 56), (52, 76), (76, 76), (64, 96), (40, 70), (88, 70)):
        s.ellipse(x, y, 2, 3, '#ffeb3b', stroke=False, g=False)
    s.poly([(36, 36), (50, 22), (64, 32), (78, 22), (92, 36), (64, 46)], '#66bb6a')
    s.shine(36, 54, 6, 10, rot=-25)


def grapes(s):
    s.stroke_path('M64 26 Q66 14 74 8', width=5, color='#6d4c41')
    s.path('M68 20 Q88 8 100 20 Q86 32 68 20 Z', '#7cb342')
    for x, y in ((40, 40), (64, 36), (88, 40), (52, 60), (76, 60), (40, 80), (64, 82), (88, 80), (52, 100), (76, 100), (64, 118)):
        s.circle(x, y - 6, 13, '#8e24aa')
        s.circle(x - 4, y - 10, 3, '#ffffff', stroke=False, g=False, opacity=0.5)


def watermelon(s):
    s.path('M10 44 L118 44 Q118 112 64 112 Q10 112 10 44 Z', '#43a047', y0=44, y1=112)
    s.path('M18 44 L110 44 Q110 102 64 102 Q18 102 18 44 Z', '#ff5252', g=False)
    for x, y in ((40, 60), (64, 70), (88, 60), (52, 82), (76, 82)):
        s.ellipse(x, y, 3, 5, INK, stroke=False, g=False)
    s.shine(34, 52, 12, 4, rot=0)


def moon(s):
    s.path('M80 14 Q30 22 30 68 Q30 112 80 116 Q44 96 46 64 Q48 32 80 14 Z', '#ffe082', y0=14, y1=116)
    s.circle(44, 84, 4, '#ffca28', stroke=False, g=False)
    s.poly(star_shape(96, 44, 12, 5), '#fff59d'); s.poly(star_shape(98, 92, 8, 3.5), '#fff59d')
    s.shine(44, 44, 5, 10, rot=20)
    s.closed_eye(52, 62, 5)


def star(s):
    s.poly(star_shape(64, 68, 56, 26), '#ffd54f')
    s.shine(50, 46, 10, 6)
    s.eye(54, 66, 6); s.eye(76, 66, 6)
    s.smile(65, 80, 6)
    s.cheek(44, 80, 4); s.cheek(86, 80, 4)


def planet(s):
    s.circle(64, 64, 36, '#ab47bc')
    s.path('M28 58 Q64 70 100 58', None)
    s.ellipse(64, 68, 58, 14, 'none', g=False, rot=-14)
    s.path('M8 80 Q64 50 120 56', None)
    s.path('M12 82 Q30 92 64 88 Q102 80 118 60', None)
    s.shine(48, 44, 12, 7)
    s.circle(70, 50, 5, '#ce93d8', stroke=False, g=False)


def comet(s):
    s.path('M70 58 L10 20 L28 48 L4 56 L30 68 L14 96 L76 80 Z', '#4fc3f7', y0=20, y1=96)
    s.path('M64 60 L24 40 L36 58 L24 66 L40 70 L32 86 L70 76 Z', '#b3e5fc', stroke=False, g=False)
    s.circle(86, 72, 26, '#ffca28')
    s.shine(78, 60, 8, 5)


def rocket(s):
    s.path('M40 84 L24 108 L48 100 Z', '#ef5350', y0=84, y1=108)
    s.path('M88 84 L104 108 L80 100 Z', '#ef5350', y0=84, y1=108)
    s.path('M52 100 Q64 128 76 100 Z', '#ffb300', y0=100, y1=124)
    s.path('M64 8 Q92 30 88 100 L40 100 Q36 30 64 8 Z', '#eceff1', y0=8, y1=100)
    s.path('M50 26 Q64 6 78 26 Z', '#ef5350', y0=8, y1=28)
    s.circle(64, 54, 13, '#4fc3f7')
    s.shine(50, 40, 5, 14, rot=10)


def satellite(s):
    s.rect(4, 50, 34, 28, '#42a5f5', r=3); s.rect(90, 50, 34, 28, '#42a5f5', r=3)
    s.line(21, 50, 21, 78, width=2); s.line(107, 50, 107, 78, width=2)
    s.line(38, 64, 90, 64)
    s.rect(44, 42, 40, 44, '#b0bec5', r=8)
    s.path('M64 42 L64 26', None)
    s.path('M50 28 Q64 8 78 28 Z', '#eceff1', y0=10, y1=28)
    s.circle(64, 64, 8, '#ffca28')
    s.shine(52, 50, 6, 4)


def ufo(s):
    s.path('M30 104 L22 120 M98 104 L106 120', None)
    s.ellipse(64, 54, 28, 26, '#80deea', opacity=0.95)
    s.circle(64, 58, 12, '#9ccc65')
    s.eye(60, 54, 4); s.eye(70, 54, 4)
    s.ellipse(64, 80, 56, 20, '#90a4ae')
    for x in (32, 64, 96):
        s.circle(x, 84, 5, '#ffeb3b')
    s.shine(52, 38, 8, 5)


def astronaut(s):
    s.rect(30, 78, 68, 44, '#eceff1', r=18)
    s.rect(50, 88, 28, 18, '#ef5350', r=4)
    s.circle(64, 50, 38, '#eceff1')
    s.rect(36, 32, 56, 40, '#3949ab', r=18)
    s.shine(50, 42, 10, 6)
    s.circle(80, 56, 3, '#ffffff', stroke=False, g=False)


def candy(s):
    s.poly([(32, 64), (8, 42), (14, 64), (8, 86)], '#ff80ab')
    s.poly([(96, 64), (120, 42), (114, 64), (120, 86)], '#ff80ab')
    s.ellipse(64, 64, 36, 28, '#ec407a')
    s.stroke_path('M44 44 Q60 64 48 86 M64 36 Q80 64 66 92 M82 42 Q96 64 86 86', width=4, color='#ffffff')
    s.shine(48, 48, 10, 5)


def cookie(s):
    s.circle(64, 64, 48, '#d7a15d')
    for x, y in ((44, 44), (78, 40), (60, 66), (90, 70), (40, 82), (70, 92)):
        s.ellipse(x, y, 6, 5, '#5d4037', g=False)
    s.shine(44, 34, 14, 7)


def lollipop(s):
    s.rect(60, 70, 8, 54, '#ffffff', r=4)
    s.circle(64, 50, 38, '#ab47bc')
    s.stroke_path('M64 50 m-26 0 a26 26 0 1 1 52 0 a20 20 0 1 1 -40 0 a14 14 0 1 1 28 0 a8 8 0 1 1 -16 0',
                  width=5, color='#ffeb3b')
    s.shine(48, 32, 10, 6)


def donut(s):
    s.circle(64, 66, 48, '#e0a96d')
    s.path('M22 60 Q20 24 64 22 Q108 24 106 60 Q104 82 92 74 Q84 90 70 80 Q56 92 46 80 Q30 88 22 60 Z',
           '#f48fb1', y0=22, y1=90)
    s.circle(64, 60, 14, '#ffffff', g=False)
    for x, y, c in ((40, 40, '#4fc3f7'), (86, 42, '#ffeb3b'), (44, 64, '#81c784'), (84, 66, '#ffffff'), (62, 34, '#7e57c2')):
        s.rect(x - 5, y - 2, 10, 4, c, r=2, stroke=False, g=False, rot=30)
    s.shine(38, 34, 10, 5)


def icecream(s):
    s.poly([(36, 62), (92, 62), (64, 124)], '#e6b36a')
    s.stroke_path('M46 76 L80 96 M58 68 L86 82 M42 66 L72 110', width=2, color='#b07d3a')
    s.circle(48, 54, 20, '#f8bbd0'); s.circle(80, 54, 20, '#a5d6a7')
    s.circle(64, 32, 22, '#fff59d')
    s.circle(64, 10, 7, '#e53935')
    s.shine(56, 22, 7, 4)


def cupcake(s):
    s.path('M28 70 L100 70 L90 118 L38 118 Z', '#4fc3f7', y0=70, y1=118)
    for x in (48, 64, 80):
        s.line(x, 76, x - (64 - x) * 0.2, 112, width=2, color='#0288d1')
    s.path('M22 72 Q16 50 40 48 Q40 22 64 24 Q88 22 88 48 Q112 50 106 72 Z', '#f8bbd0', y0=22, y1=72)
    s.circle(64, 18, 8, '#e53935')
    s.shine(46, 38, 10, 5)


def chocolate(s):
    s.rect(26, 14, 76, 100, '#6d4c41', r=6)
    for i in range(3):
        for j in range(2):
            s.rect(34 + j * 32, 22 + i * 30, 28, 24, '#8d6e63', r=4, g=False)
    s.path('M26 70 L102 60 L102 110 Q102 114 98 114 L30 114 Q26 114 26 110 Z', '#e53935', y0=60, y1=114)
    s.shine(40, 26, 8, 4)


def cake(s):
    s.rect(18, 64, 92, 52, '#f8bbd0', r=10)
    s.path('M18 80 Q30 92 42 80 Q54 92 66 80 Q78 92 90 80 Q102 92 110 80 L110 72 Q110 64 100 64 L28 64 Q18 64 18 72 Z',
           '#ffffff', g=False)
    for x in (40, 64, 88):
        s.rect(x - 4, 36, 8, 28, '#4fc3f7' if x != 64 else '#ffeb3b', r=3)
        s.path('M%d 34 Q%d 26 %d 18 Q%d 26 %d 34 Z' % (x - 5, x - 6, x, x + 6, x + 5), '#ff9800', y0=18, y1=34)
    s.shine(34, 90, 10, 5)


def drum(s):
    s.path('M20 44 L20 96 Q64 120 108 96 L108 44 Z', '#e53935', y0=44, y1=116)
    s.stroke_path('M20 52 L44 104 L64 56 L84 104 L108 52', width=3, color='#ffeb3b')
    s.ellipse(64, 44, 44, 14, '#fff8e1')
    s.line(60, 10, 92, 36, width=5, color='#8d6e63'); s.line(68, 10, 36, 36, width=5, color='#8d6e63')
    s.circle(60, 10, 5, '#fff8e1'); s.circle(68, 10, 5, '#fff8e1')
    s.shine(40, 60, 6, 12, rot=10)


def maracas(s):
    s.rect(30, 62, 10, 52, '#8d6e63', r=5, rot=-20); s.rect(86, 62, 10, 52, '#8d6e63', r=5, rot=20)
    s.ellipse(44, 46, 22, 28, '#ff7043', rot=-20); s.ellipse(84, 46, 22, 28, '#66bb6a', rot=20)
    s.stroke_path('M30 40 Q44 50 58 40', width=3, color='#ffeb3b'); s.stroke_path('M70 40 Q84 50 98 40', width=3, color='#ffeb3b')
    s.shine(36, 32, 6, 4); s.shine(78, 30, 6, 4)


def bell(s):
    s.path('M64 14 Q96 16 96 62 Q98 86 112 96 L16 96 Q30 86 32 62 Q32 16 64 14 Z', '#ffca28', y0=14, y1=96)
    s.rect(12, 92, 104, 12, '#ffb300', r=6)
    s.circle(64, 112, 9, '#ffb300')
    s.circle(64, 12, 6, '#ffb300')
    s.shine(46, 36, 7, 14, rot=15)


def flute(s):
    s.rect(8, 52, 112, 20, '#b0bec5', r=10, rot=-30)
    for i in range(5):
        t = 0.28 + i * 0.12
        x = 8 + 112 * t; y = 62 - (x - 64) * math.tan(math.radians(30))
        s.circle(x, y, 3.5, INK, stroke=False, g=False)
    s.stroke_path('M92 30 Q100 22 96 12 M102 40 Q112 36 114 26', width=3, color='#4fc3f7')
    s.shine(32, 70, 10, 3, rot=-30)


def trumpet(s):
    s.path('M10 56 L64 56 L64 72 L10 72 Z', '#ffca28', y0=56, y1=72)
    s.path('M64 64 L112 30 Q124 64 112 98 Z', '#ffca28', y0=30, y1=98)
    s.ellipse(114, 64, 8, 34, '#ffe082')
    s.rect(28, 36, 8, 22, '#ffb300', r=3); s.rect(42, 36, 8, 22, '#ffb300', r=3); s.rect(56, 36, 8, 22, '#ffb300', r=3)
    s.path('M24 72 Q24 92 44 92 L60 92 Q68 92 68 72', None)
    s.rect(2, 58, 10, 12, '#ffb300', r=3)
    s.shine(30, 60, 12, 2.5, rot=0)


def guitar(s):
    s.rect(58, 4, 12, 60, '#8d6e63', r=4)
    s.rect(54, 0, 20, 12, '#5d4037', r=4)
    s.path('M64 46 Q92 40 92 62 Q92 72 86 76 Q104 86 100 104 Q94 124 64 124 Q34 124 28 104 Q24 86 42 76 Q36 72 36 62 Q36 40 64 46 Z',
           '#ff7043', y0=40, y1=124)
    s.circle(64, 88, 10, '#5d4037', g=False)
    s.rect(52, 106, 24, 6, '#5d4037', r=2)
    s.line(61, 10, 61, 108, width=1.2, color='#ffffff'); s.line(67, 10, 67, 108, width=1.2, color='#ffffff')
    s.shine(46, 60, 8, 5)


def violin(s):
    s.line(100, 8, 24, 112, width=4, color='#8d6e63')
    s.path('M64 22 Q86 20 84 40 Q80 50 76 54 Q92 62 90 84 Q86 112 64 112 Q42 112 38 84 Q36 62 52 54 Q48 50 44 40 Q42 20 64 22 Z',
           '#c0642a', y0=20, y1=112)
    s.rect(60, 2, 8, 30, '#5d4037', r=3)
    s.stroke_path('M52 74 Q56 70 52 64 M76 74 Q72 70 76 64', width=3)
    s.rect(56, 92, 16, 5, INK, r=2, stroke=False, g=False)
    s.shine(52, 34, 7, 4)


def piano(s):
    s.rect(8, 26, 112, 84, INK, r=10, g=False)
    for i in range(7):
        s.rect(14 + i * 15, 34, 15, 70, '#ffffff', r=3, g=False)
    for i in (0, 1, 3, 4, 5):
        s.rect(24 + i * 15, 34, 10, 42, '#37474f', r=2, g=False)
    s.shine(22, 36, 10, 3, rot=0)


MOTIFS = {
    'forest': [fox, rabbit, hedgehog, squirrel, owl, bear, deer, wolf],
    'sea': [fish, crab, starfish, jellyfish, turtle, octopus, seahorse, whale],
    'fruits': [apple, cherry, pear, banana, orange, strawberry, grapes, watermelon],
    'space': [moon, star, planet, comet, rocket, satellite, ufo, astronaut],
    'sweets': [candy, cookie, lollipop, donut, icecream, cupcake, chocolate, cake],
    'music': [drum, maracas, bell, flute, trumpet, guitar, violin, piano],
}
SET_BACKDROP = {'forest': '#dff3d0', 'sea': '#d4ecff', 'fruits': '#fff0dc', 'space': '#2f2a5a',
                'sweets': '#ffe3ef', 'music': '#fff5d1'}


def card(frame, backdrop, motif):
    s = Svg(192, 256)
    s.rect(4, 4, 184, 248, frame, r=22)
    s.rect(16, 16, 160, 224, backdrop, r=14)
    s.shine(46, 34, 22, 8, rot=-20)
    s.group(motif, 19, 58, 1.2)
    return s.text()


def set_picture(frame, backdrop, motifs):
    s = Svg(256, 192)
    s.rect(4, 4, 248, 184, frame, r=26)
    s.rect(16, 16, 224, 160, backdrop, r=18)
    s.shine(56, 30, 28, 8, rot=-10)
    s.group(motifs[0], 10, 66, 0.75)
    s.group(motifs[7], 150, 66, 0.75)
    s.group(motifs[4], 70, 34, 0.92)
    return s.text()


def set_closed():
    s = Svg(256, 192)
    s.rect(4, 4, 248, 184, '#90a4ae', r=26)
    s.rect(16, 16, 224, 160, '#cfd8dc', r=18)
    s.path('M100 92 L100 70 Q100 40 128 40 Q156 40 156 70 L156 92', None, g=False)
    s.rect(88, 88, 80, 64, '#ffca28', r=12)
    s.circle(128, 114, 8, INK, stroke=False, g=False)
    s.rect(124, 114, 8, 20, INK, r=3, stroke=False, g=False)
    s.shine(104, 96, 10, 4)
    return s.text()


# --- chests ---------------------------------------------------------------------------

CHEST_COLOURS = {'wooden': ('#a66a3a', '#90a4ae'), 'silver': ('#90a4ae', '#eceff1'), 'golden': ('#ffb300', '#fff176')}


def chest(kind, opened):
    body, band = CHEST_COLOURS[kind]
    s = Svg(192, 160)
    if opened:
        s.path('M24 64 L40 14 L152 14 L168 64 Z', dark(body, 0.2), y0=14, y1=64)
        for i in range(7):
            a = math.radians(-160 + i * 23)
            s.line(96 + 30 * math.cos(a), 64 + 30 * math.sin(a), 96 + 58 * math.cos(a), 64 + 58 * math.sin(a),
                   width=5, color='#fff59d')
        s.ellipse(96, 66, 62, 14, '#ffe082', stroke=False, g=False)
        for x, c in ((70, '#ef5350'), (96, '#4fc3f7'), (122, '#66bb6a')):
            s.rect(x - 12, 44, 24, 30, c, r=4, rot=(x - 96) * 0.5)
    else:
        s.path('M24 72 Q24 24 96 24 Q168 24 168 72 Z', body, y0=24, y1=72)
        s.rect(82, 24, 28, 48, band, r=3)
    s.rect(24, 68, 144, 80, body, r=10)
    s.rect(82, 68, 28, 80, band, r=3)
    s.rect(24, 68, 144, 12, band, r=4)
    s.rect(84, 84, 24, 28, '#ffd54f' if kind != 'golden' else '#fff8e1', r=6)
    s.circle(96, 96, 4, INK, stroke=False, g=False)
    s.shine(48, 96, 14, 6)
    return s.text()


# --- pets -------------------------------------------------------------------------------

def pet_body(s, name, awake, zz=True):
    eyes = (lambda x, y, r: s.eye(x, y, r)) if awake else (lambda x, y, r: s.closed_eye(x, y, r))
    if name == 'biscuit':   # puppy
        s.ellipse(30, 52, 14, 26, '#8d5a3b', rot=20); s.ellipse(98, 52, 14, 26, '#8d5a3b', rot=-20)
        s.circle(64, 64, 40, '#e0b07a')
        s.ellipse(64, 84, 20, 15, '#fff3e0', g=False)
        s.circle(86, 48, 11, '#c48a55', stroke=False, g=False)
        s.shine(46, 40, 14, 7)
        eyes(50, 60, 6); eyes(78, 60, 6)
        s.ellipse(64, 76, 7, 5, INK, g=False)
        if awake:
            s.path('M58 88 Q64 100 70 88 Z', '#ff7a8a', g=False)
    elif name == 'hoot':    # owl
        s.path('M26 36 L44 20 L64 30 L84 20 L102 36 Q110 96 64 110 Q18 96 26 36 Z', '#64b5f6', y0=20, y1=110)
        s.ellipse(64, 86, 22, 18, '#e3f2fd', g=False)
        if awake:
            s.circle(48, 54, 14, '#ffffff', g=False); s.circle(80, 54, 14, '#ffffff', g=False)
            s.circle(50, 56, 7, INK, stroke=False, g=False); s.circle(78, 56, 7, INK, stroke=False, g=False)
        else:
            s.closed_eye(48, 54, 10); s.closed_eye(80, 54, 10)
        s.poly([(58, 66), (70, 66), (64, 78)], '#ffb300')
        s.shine(40, 36, 10, 5)
    elif name == 'digby':   # mole
        s.circle(64, 70, 40, '#7e6a8a')
        s.ellipse(64, 82, 18, 12, '#f8bbd0', g=False)
        s.circle(64, 74, 8, '#ff80ab')
        s.ellipse(30, 100, 14, 8, '#f8bbd0'); s.ellipse(98, 100, 14, 8, '#f8bbd0')
        s.shine(46, 46, 14, 7)
        eyes(50, 58, 4.5); eyes(78, 58, 4.5)
        s.rect(40, 20, 48, 14, '#ffca28', r=6)
    else:                   # glint, magpie
        s.path('M86 80 L120 100 L112 110 L80 94 Z', '#37474f', y0=80, y1=110)
        s.circle(60, 66, 38, '#37474f')
        s.ellipse(60, 84, 24, 18, '#ffffff', g=False)
        s.ellipse(30, 72, 12, 22, '#26a69a', rot=20)
        s.poly([(94, 56), (116, 62), (94, 70)], '#ffb300')
        s.shine(44, 42, 12, 6)
        eyes(70, 56, 6)
        s.poly(star_shape(34, 26, 10, 4), '#fff176')
    if not awake and zz:
        s.stroke_path('M96 16 L108 16 L96 28 L108 28', width=3)
        s.stroke_path('M110 2 L118 2 L110 10 L118 10', width=2.5)


def pet_image(name, awake, full):
    s = Svg(160, 160)
    if full:
        s.circle(80, 80, 74, '#fff3c4')
        for i in range(12):
            a = math.radians(i * 30)
            s.line(80 + 60 * math.cos(a), 80 + 60 * math.sin(a), 80 + 72 * math.cos(a), 80 + 72 * math.sin(a),
                   width=4, color='#ffd54f')
    else:
        s.circle(80, 80, 74, '#d7f0ff' if awake else '#cfd8dc')
    s.group(lambda c: pet_body(c, name, awake), 16, 16, 1.0)
    return s.text()


def ability(kind):
    s = Svg(128, 128)
    s.circle(64, 64, 58, '#4fc3f7')
    if kind == 'key':
        s.circle(40, 64, 18, '#ffca28'); s.circle(40, 64, 7, '#4fc3f7', g=False)
        s.rect(54, 58, 52, 12, '#ffca28', r=4)
        s.rect(86, 66, 8, 16, '#ffca28', r=2); s.rect(98, 66, 8, 12, '#ffca28', r=2)
    elif kind == 'door':
        s.path('M38 108 L38 40 Q38 18 64 18 Q90 18 90 40 L90 108 Z', '#8d6e63', y0=18, y1=108)
        s.path('M48 108 L48 44 Q48 28 64 28 Q80 28 80 44 L80 108 Z', '#a1887f', g=False)
        s.circle(74, 70, 4, '#ffca28')
    elif kind == 'secret':
        s.rect(24, 24, 80, 80, '#ab47bc', r=12)
        s.path('M48 52 Q48 36 64 36 Q80 36 80 52 Q80 62 66 66 L66 76', None)
        s.circle(66, 88, 4, INK, stroke=False, g=False)
    else:
        s.path('M24 60 Q24 30 64 30 Q104 30 104 60 Z', '#a66a3a', y0=30, y1=60)
        s.rect(24, 58, 80, 44, '#a66a3a', r=6)
        s.rect(56, 30, 16, 72, '#ffca28', r=3)
    s.shine(40, 36, 14, 7)
    return s.text()


# --- shop, upgrade and reward icons -----------------------------------------------------

def shield_shape(s, x=0, y=0, k=1.0, colour='#26a69a'):
    s.group(lambda c: (c.path('M64 10 L108 26 Q108 86 64 118 Q20 86 20 26 Z', colour, y0=10, y1=118),
                       c.path('M64 28 L92 38 Q90 80 64 100 Z', light(colour, 0.4), stroke=False, g=False),
                       c.shine(40, 34, 10, 5)), x, y, k)


def balloon_shape(s, x=0, y=0, k=1.0, colour='#ef5350'):
    s.group(lambda c: (c.stroke_path('M64 96 Q56 110 66 126', width=c.sw * 0.8),
                       c.ellipse(64, 50, 36, 44, colour),
                       c.poly([(58, 98), (70, 98), (64, 90)], colour),
                       c.shine(48, 30, 10, 14, rot=20)), x, y, k)


def block_shape(s, x=0, y=0, k=1.0, colour='#ffb300'):
    def d(c):
        c.rect(16, 16, 96, 96, colour, r=14)
        c.path('M48 50 Q48 32 64 32 Q80 32 80 50 Q80 62 66 66 L66 78', None)
        c.circle(66, 94, 5, INK, stroke=False, g=False)
        c.shine(38, 34, 14, 6)
    s.group(d, x, y, k)


def xp_shape(s, x=0, y=0, k=1.0, colour='#7e57c2'):
    def d(c):
        c.poly([(64, 6), (112, 40), (96, 116), (32, 116), (16, 40)], colour)
        c.poly([(64, 26), (92, 46), (82, 96), (46, 96), (36, 46)], light(colour, 0.45), g=False)
        c.poly(star_shape(64, 64, 18, 8), '#fff176')
        c.shine(40, 36, 10, 5)
    s.group(d, x, y, k)


def meal_shape(s, x=0, y=0, k=1.0, colour='#8d6e63'):
    def d(c):
        c.path('M10 70 L118 70 Q114 118 64 118 Q14 118 10 70 Z', '#4fc3f7', y0=70, y1=118)
        c.path('M16 70 Q20 40 44 44 Q52 24 72 34 Q96 28 104 50 Q116 54 112 70 Z', colour, y0=24, y1=70)
        c.circle(44, 54, 9, '#ef5350'); c.circle(80, 50, 8, '#66bb6a')
        c.shine(34, 84, 10, 4)
    s.group(d, x, y, k)


def coin_shape(s, x=0, y=0, k=1.0, colour='#ffca28'):
    def d(c):
        c.circle(64, 64, 46, colour)
        c.circle(64, 64, 30, '#ffb300', g=False)
        c.rect(58.5, 45.5, 11, 37, '#fff59d', r=4.6, stroke=False, g=False)
        c.shine(46, 43, 14, 7)
    s.group(d, x, y, k)


def pair(first, second):
    # Two rewards of one day side by side, in the order their amounts are written below.
    s = Svg(128, 128)
    second(s, 60, 44, 0.56)
    first(s, 0, 10, 0.66)
    return s.text()


def bundle(shape, n, colour=None):
    s = Svg(128, 128)
    kw = {} if colour is None else {'colour': colour}
    if n == 1:
        shape(s, 8, 8, 0.875, **kw)
    elif n == 3:
        shape(s, 2, 30, 0.6, **kw); shape(s, 50, 30, 0.6, **kw); shape(s, 26, 0, 0.6, **kw)
    else:
        for x, y in ((2, 72), (38, 72), (74, 72), (20, 40), (56, 40), (38, 8)):
            shape(s, x, y, 0.42, **kw)
    return s.text()


def coins(n):
    s = Svg(128, 128)
    spots = {1: [(64, 64)], 3: [(44, 80), (84, 80), (64, 48)],
             6: [(30, 92), (64, 92), (98, 92), (46, 62), (82, 62), (64, 32)]}[n]
    r = {1: 46, 3: 30, 6: 24}[n]
    for x, y in spots:
        s.circle(x, y, r, '#ffca28')
        s.circle(x, y, r * 0.66, '#ffb300', g=False)
        s.rect(x - r * 0.12, y - r * 0.4, r * 0.24, r * 0.8, '#fff59d', r=r * 0.1, stroke=False, g=False)
        s.shine(x - r * 0.4, y - r * 0.45, r * 0.3, r * 0.16)
    return s.text()


def pet_paw():
    s = Svg(128, 128)
    s.ellipse(64, 80, 30, 26, '#ff8a65')
    for x, y in ((30, 44), (52, 28), (76, 28), (98, 44)):
        s.ellipse(x, y, 11, 14, '#ff8a65')
    s.shine(50, 66, 10, 5)
    return s.text()


def upgrade_icon(kind):
    s = Svg(128, 128)
    s.circle(64, 64, 58, '#b3e5fc')
    if kind in ('bubble_speed', 'bubble_distance', 'bubble_power'):
        s.circle(72, 64, 30, '#81d4fa', opacity=0.9)
        s.shine(62, 50, 10, 6)
        if kind == 'bubble_speed':
            for y in (48, 64, 80):
                s.line(12, y, 34, y, width=5)
        elif kind == 'bubble_distance':
            s.stroke_path('M14 100 L112 100 M14 92 L14 108 M112 92 L112 108', width=4)
        else:
            s.poly(star_shape(72, 64, 14, 6), '#ffca28')
            s.stroke_path('M22 30 L34 40 M16 64 L30 64 M22 98 L34 88', width=4)
    elif kind == 'freeze':
        for a in range(3):
            ang = math.radians(a * 60)
            s.line(64 - 44 * math.cos(ang), 64 - 44 * math.sin(ang), 64 + 44 * math.cos(ang), 64 + 44 * math.sin(ang),
                   width=9, color=INK)
            s.line(64 - 44 * math.cos(ang), 64 - 44 * math.sin(ang), 64 + 44 * math.cos(ang), 64 + 44 * math.sin(ang),
                   width=4, color='#ffffff')
        s.circle(64, 64, 10, '#4fc3f7')
    elif kind == 'shield':
        shield_shape(s, 16, 14, 0.75, '#26a69a')
    else:
        s.rect(50, 64, 28, 40, '#fff3e0', r=10)
        s.path('M16 70 Q16 22 64 22 Q112 22 112 70 Z', '#8e24aa', y0=22, y1=70)
        for x, y in ((40, 46), (64, 34), (88, 48)):
            s.circle(x, y, 6, '#c6ff00')
        s.shine(36, 38, 10, 5)
    return s.text()


# --- pictures the card and pet screens use beside the catalogues -------------------------

def star_strip(n):
    """The star badge of a card with n stars (the chest dialog's and card panel's cardStarsImages)."""
    s = Svg(160, 40)
    s.rect(2, 4, 156, 32, '#37474f', r=16)
    for i in range(5):
        s.poly(star_shape(20 + i * 30, 21, 12, 5), '#ffd54f' if i < n else '#78909c')
    s.shine(30, 12, 18, 3, rot=0)
    return s.text()


def card_closed():
    s = Svg(192, 256)
    s.rect(4, 4, 184, 248, '#78909c', r=22)
    s.rect(16, 16, 160, 224, '#b0bec5', r=14)
    s.shine(46, 34, 22, 8, rot=-20)
    s.path('M70 104 Q70 72 96 72 Q122 72 122 100 Q122 118 100 126 L100 146', None)
    s.circle(100, 172, 7, INK, stroke=False, g=False)
    return s.text()


EGG_SPOTS = {'biscuit': '#c48a55', 'hoot': '#64b5f6', 'digby': '#7e6a8a', 'glint': '#26a69a'}


def egg(name):
    s = Svg(160, 160)
    s.path('M80 14 Q124 16 130 92 Q132 146 80 148 Q28 146 30 92 Q36 16 80 14 Z', '#fff8e1', y0=14, y1=148)
    spot = EGG_SPOTS[name]
    for x, y, r in ((60, 60, 10), (100, 74, 13), (70, 110, 12), (108, 118, 7), (52, 90, 6)):
        s.circle(x, y, r, spot, stroke=False, g=False, opacity=0.9)
    s.shine(58, 44, 12, 20, rot=25)
    return s.text()


# --- the catalogue's pictures -------------------------------------------------------------

def pictures():
    sets = json.load(open(os.path.join(DATA, 'catalogues', 'sets.json'), encoding='utf-8'))['setsDefData']
    out = {}
    for st in sets:
        key = st['setOpenImage'].split('/')[-1][:-4]
        frame = st['ribonColor']
        motifs = MOTIFS[key]
        for i, cd in enumerate(st['cards']):
            out[cd['image']] = card(frame, SET_BACKDROP[key], motifs[i])
        out[st['setOpenImage']] = set_picture(frame, SET_BACKDROP[key], motifs)
    out['art/sets/set_closed.svg'] = set_closed()
    for kind in CHEST_COLOURS:
        out['art/chests/%s_open.svg' % kind] = chest(kind, True)
        out['art/chests/%s_closed.svg' % kind] = chest(kind, False)
    for name in ('biscuit', 'hoot', 'digby', 'glint'):
        out['art/pets/%s_awake.svg' % name] = pet_image(name, True, False)
        out['art/pets/%s_sleep.svg' % name] = pet_image(name, False, False)
        out['art/pets/%s_full.svg' % name] = pet_image(name, True, True)
    for kind in ('key', 'door', 'secret', 'chest'):
        out['art/pets/ability_%s.svg' % kind] = ability(kind)
    for n in (1, 3, 6):
        out['art/shop/shield_%d.svg' % n] = bundle(shield_shape, n)
        out['art/shop/balloon_%d.svg' % n] = bundle(balloon_shape, n)
        out['art/shop/hidden_block_%d.svg' % n] = bundle(block_shape, n)
        out['art/shop/xp_%d.svg' % n] = bundle(xp_shape, n)
        out['art/shop/meal_%d.svg' % n] = bundle(meal_shape, n)
    for kind in ('bubble_speed', 'bubble_distance', 'bubble_power', 'freeze', 'shield', 'bad_mushroom'):
        out['art/upgrades/%s.svg' % kind] = upgrade_icon(kind)
    out['art/rewards/coins.svg'] = coins(1)
    out['art/rewards/coins_small.svg'] = coins(1)
    out['art/rewards/coins_medium.svg'] = coins(3)
    out['art/rewards/coins_large.svg'] = coins(6)
    out['art/rewards/pet_xp.svg'] = bundle(xp_shape, 1)
    out['art/rewards/pet_snack.svg'] = bundle(meal_shape, 1)
    out['art/rewards/pet.svg'] = pet_paw()
    out['art/rewards/hidden_block.svg'] = bundle(block_shape, 1)
    out['art/rewards/balloon.svg'] = bundle(balloon_shape, 1)
    out['art/rewards/shield.svg'] = bundle(shield_shape, 1)
    out['art/rewards/chest.svg'] = chest('wooden', False)
    out['art/rewards/balloon_coins.svg'] = pair(balloon_shape, coin_shape)
    out['art/rewards/shield_coins.svg'] = pair(shield_shape, coin_shape)
    out['art/rewards/pet_snack_coins.svg'] = pair(meal_shape, coin_shape)
    out['art/rewards/shield_pet_xp.svg'] = pair(shield_shape, xp_shape)
    for n in range(1, 6):
        out['art/cards/stars_%d.svg' % n] = star_strip(n)
    out['art/cards/card_closed.svg'] = card_closed()
    for name in EGG_SPOTS:
        out['art/pets/%s_egg.svg' % name] = egg(name)
    return out


def named_images():
    found = set()

    def walk(o):
        if isinstance(o, dict):
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)
        elif isinstance(o, str) and o.endswith('.svg'):
            found.add(o)
    folder = os.path.join(DATA, 'catalogues')
    for f in sorted(os.listdir(folder)):
        if f.endswith('.json'):
            walk(json.load(open(os.path.join(folder, f), encoding='utf-8')))
    return found


def main():
    named = named_images()
    if '--check' in sys.argv:
        missing = sorted(p for p in named if not os.path.isfile(os.path.join(DATA, p)))
        for p in missing:
            print('missing', p)
        return 1 if missing else 0
    pics = pictures()
    for rel, text in sorted(pics.items()):
        path = os.path.join(DATA, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
    unmade = sorted(named - set(pics))
    for p in unmade:
        print('no drawing for', p)
    print('wrote %d pictures' % len(pics))
    return 1 if unmade else 0


if __name__ == '__main__':
    sys.exit(main())
