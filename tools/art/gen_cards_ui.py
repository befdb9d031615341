#!/usr/bin/env python3
"""Pieces of the chest dialog, the card panel and the card sets scene: the name
ribbon (drawn white, tinted per set in the game), the new-card sash, the copies
badge, the chest's light rays, the set tile, the progress track, the wide panel
and the scene's backdrop.

    python3 tools/art/gen_cards_ui.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import DATA, INK, Svg, dark, light, star_shape  # noqa: E402


def ribbon_name():
    # White so the set colour tints it; the folded ends a shade darker.
    s = Svg(208, 56)
    s.poly([(4, 14), (30, 14), (30, 50), (4, 50), (14, 32)], '#d9dde2')
    s.poly([(204, 14), (178, 14), (178, 50), (204, 50), (194, 32)], '#d9dde2')
    s.rect(20, 6, 168, 40, '#ffffff', r=10)
    s.shine(56, 14, 30, 4, rot=0)
    return s.text()


def ribbon_new():
    # A sash across the top right corner of a card.
    s = Svg(120, 120)
    s.poly([(40, 4), (76, 4), (116, 44), (116, 80)], '#e53935')
    s.poly([(40, 4), (56, 4), (116, 64), (116, 80)], light('#e53935', 0.25))
    for cx, cy in ((62, 20), (100, 58)):
        s.poly(star_shape(cx, cy, 7, 3), '#ffe082')
    return s.text()


def badge_copies():
    s = Svg(76, 76)
    s.circle(38, 38, 34, '#ff9800')
    s.circle(38, 38, 25, light('#ff9800', 0.2), stroke=False)
    s.shine(26, 22, 12, 6)
    return s.text()


def rays():
    # Soft light behind the open chest; turned slowly by the dialog.
    s = Svg(720, 720)
    cx = cy = 360
    s._ids += 1
    gid = 'g%d' % s._ids
    s.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="360" cy="360" r="350">'
                  '<stop offset="0" stop-color="#fff7c2" stop-opacity="0.95"/>'
                  '<stop offset="1" stop-color="#ffd54f" stop-opacity="0"/></radialGradient>' % gid)
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        pts = [(cx, cy), (cx + 350 * math.cos(a0), cy + 350 * math.sin(a0)),
               (cx + 350 * math.cos(a1), cy + 350 * math.sin(a1))]
        s.add('<polygon points="%s" fill="url(#%s)"/>' % (' '.join('%.1f,%.1f' % p for p in pts), gid))
    s.add('<circle cx="360" cy="360" r="150" fill="url(#%s)"/>' % gid)
    return s.text()


def tile():
    s = Svg(300, 360)
    s.rect(4, 4, 292, 352, '#fff3d6', r=28)
    s.rect(16, 16, 268, 328, '#fdf8ee', r=20, stroke=False)
    s.shine(70, 30, 40, 9, rot=-12)
    return s.text()


def progress_track():
    s = Svg(232, 40)
    s.rect(3, 4, 226, 32, '#37474f', r=16)
    return s.text()


def panel_wide():
    w, h = 1760, 980
    s = Svg(w, h)
    s.rect(6, 6, w - 12, h - 12, '#fde7bd', r=44)
    s.path('M6 150 L6 50 Q6 6 50 6 L%d 6 Q%d 6 %d 50 L%d 150 Z' % (w - 50, w - 6, w - 6, w - 6), '#64b5f6',
           y0=6, y1=150)
    s.shine(260, 46, 160, 12, rot=0)
    s.rect(30, 176, w - 60, h - 206, '#fff6e3', r=30, stroke=False)
    return s.text()


def backdrop():
    w, h = 1920, 1080
    s = Svg(w, h)
    s.rect(0, 0, w, h, '#9be0ff', r=0, stroke=False)
    s.defs.append('<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1080">'
                  '<stop offset="0" stop-color="#7fcdf7"/><stop offset="1" stop-color="#d9f3ff"/></linearGradient>')
    s.add('<rect x="0" y="0" width="%d" height="%d" fill="url(#sky)"/>' % (w, h))
    for x, y, r in ((180, 160, 90), (1650, 220, 120), (980, 120, 60), (520, 300, 40), (1380, 90, 45)):
        s.circle(x, y, r, '#ffffff', stroke=False, g=False, opacity=0.35)
    for (x0, peak, colour) in ((-200, 700, '#8bd17c'), (700, 760, '#6cc45d'), (1300, 690, '#7fcb6f')):
        s.path('M%d 1080 Q%d %d %d 1080 Z' % (x0, x0 + 520, peak - 260, x0 + 1040), colour, y0=peak - 130, y1=1080)
    s.path('M0 1080 L0 930 Q480 860 960 930 Q1440 1000 1920 900 L1920 1080 Z', '#58b04a', y0=880, y1=1080)
    for x in range(60, 1920, 180):
        s.poly(star_shape(x, 980 + (x % 3) * 18, 9, 4), '#fff59d')
    return s.text()


PIECES = {
    'art/cards/ribbon_name.svg': ribbon_name,
    'art/cards/ribbon_new.svg': ribbon_new,
    'art/cards/badge_copies.svg': badge_copies,
    'art/cards/panel_wide.svg': panel_wide,
    'art/chests/rays.svg': rays,
    'art/sets/tile.svg': tile,
    'art/sets/progress_track.svg': progress_track,
    'art/sets/backdrop.svg': backdrop,
}


def main():
    for rel, draw in PIECES.items():
        path = os.path.join(DATA, rel)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(draw())
    print('wrote %d pictures' % len(PIECES))
    return 0


if __name__ == '__main__':
    sys.exit(main())
