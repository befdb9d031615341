#!/usr/bin/env python3
"""Draws the pets' figures for the pets scene and for levels into data/art/pets/figures/:
per pet the idle frames (with a blink), the flying frames (wings up, level, down), the sleeping
frames (breathing, a drifting "z"), plus the hungry sign, the guide's arrow and its two end icons.
The bodies are the catalogue pictures' (make_art.pet_body), so the figure matches the pet's button.
Canvas 192x176 at 128 px per world unit (1.5 x 1.375 units), pivot at the centre.
Run from anywhere: python3 tools/art/gen_pet_figures.py"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_art import DATA, INK, Svg, light, pet_body, star_shape  # noqa: E402

OUT = os.path.join(DATA, 'art', 'pets', 'figures')
PETS = ('biscuit', 'hoot', 'digby', 'glint')
WING = {'biscuit': '#fff3e0', 'hoot': '#90caf9', 'digby': '#f8bbd0', 'glint': '#26a69a'}
W, H = 192, 176
BODY_X, BODY_Y = 32, 36  # where the 128-unit body sits on the canvas


def wings(s, name, angle, folded=False):
    """Two rounded wings behind the body, turned by `angle` degrees (up is negative)."""
    colour = WING[name]
    for side in (-1, 1):
        cx = 96 + side * 58
        cy = 92 if not folded else 112
        rot = side * (angle if not folded else 60)
        s.ellipse(cx, cy, 30 if not folded else 20, 16 if not folded else 12, colour, rot=rot)
        s.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="0.8" transform="rotate(%.1f %.1f %.1f)"/>'
              % (cx - side * 4, cy - 3, 14 if not folded else 9, 6, light(colour, 0.5), rot, cx, cy))


def figure(name, pose, frame):
    s = Svg(W, H)
    dy = 0
    if pose == 'fly':
        angle = (-35, 0, 30, 0)[frame]
        dy = (-4, 0, 4, 0)[frame]
        s.ellipse(96, 166, 34, 6, INK, stroke=False, g=False, opacity=0.15)
        wings(s, name, angle)
    elif pose == 'idle':
        s.ellipse(96, 166, 44, 7, INK, stroke=False, g=False, opacity=0.18)
        wings(s, name, 0, folded=True)
    else:  # sleep
        s.ellipse(96, 166, 44, 7, INK, stroke=False, g=False, opacity=0.18)
        wings(s, name, 0, folded=True)
    awake = pose != 'sleep' and not (pose == 'idle' and frame == 1)
    s.group(lambda c: pet_body(c, name, awake, zz=False), BODY_X, BODY_Y + dy, 1.0)
    if pose == 'sleep':
        # a small "z" drifting up and a larger one beside it, in two steps
        for (x, y, k) in (((146, 34, 1.0), (166, 14, 0.7)) if frame == 0 else ((150, 26, 1.1), (170, 6, 0.8))):
            d = 'M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f' % (x, y, x + 14 * k, y, x, y + 14 * k, x + 14 * k, y + 14 * k)
            s.stroke_path(d, width=3.5)
    return s.text()


def hungry():
    """A thought bubble with a bowl: the pet wants a meal."""
    s = Svg(112, 112)
    s.circle(18, 96, 6, '#ffffff')
    s.circle(30, 80, 9, '#ffffff')
    s.ellipse(66, 46, 42, 36, '#ffffff')
    s.path('M40 48 L92 48 Q90 72 66 72 Q42 72 40 48 Z', '#ef5350', y0=48, y1=72)
    s.ellipse(66, 46, 26, 7, '#a1887f', g=False)
    s.circle(58, 42, 6, '#ffca28'); s.circle(72, 40, 5, '#ffca28')
    s.shine(50, 26, 12, 5)
    return s.text()


def arrow():
    """Points right; the guide turns it. Drawn away from the pet's middle so it circles the pet."""
    s = Svg(96, 64)
    s.path('M8 22 L52 22 L52 8 L88 32 L52 56 L52 42 L8 42 Q2 32 8 22 Z', '#ffca28', y0=8, y1=56)
    s.add('<path d="M14 27 L52 27" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')
    return s.text()


def badge(kind):
    s = Svg(80, 80)
    if kind == 'finished':
        s.circle(40, 40, 34, '#66bb6a')
        s.stroke_path('M24 42 L36 54 L58 28', width=8)
        s.add('<path d="M24 42 L36 54 L58 28" fill="none" stroke="#ffffff" stroke-width="4" '
              'stroke-linecap="round" stroke-linejoin="round"/>')
    else:
        s.circle(40, 40, 34, '#b0bec5')
        for d in ('M26 26 L54 54', 'M54 26 L26 54'):
            s.stroke_path(d, width=8)
            s.add('<path d="%s" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>' % d)
    s.shine(28, 24, 10, 5)
    return s.text()


def feed_arrow():
    """The first-visit hint pointing down at the free meal button."""
    s = Svg(96, 128)
    s.path('M30 8 L66 8 L66 64 L88 64 L48 120 L8 64 L30 64 Z', '#ff7043', y0=8, y1=120)
    s.shine(40, 20, 6, 10, rot=0)
    return s.text()


def stage():
    """The round pedestal the pet stands on in the pets scene."""
    s = Svg(520, 120)
    s.ellipse(260, 70, 250, 44, '#81c784')
    s.ellipse(260, 58, 226, 30, '#a5d6a7', stroke=False, g=False)
    for x, y in ((120, 60), (200, 48), (330, 50), (400, 64)):
        s.poly(star_shape(x, y, 8, 4), '#fff59d')
    s.shine(170, 46, 60, 8, rot=0)
    return s.text()


def pictures():
    out = {}
    for name in PETS:
        for f in range(2):
            out['%s_idle_%d.svg' % (name, f)] = figure(name, 'idle', f)
            out['%s_sleep_%d.svg' % (name, f)] = figure(name, 'sleep', f)
        for f in range(4):
            out['%s_fly_%d.svg' % (name, f)] = figure(name, 'fly', f)
    out['hungry.svg'] = hungry()
    out['arrow.svg'] = arrow()
    out['finished.svg'] = badge('finished')
    out['not_available.svg'] = badge('none')
    out['feed_arrow.svg'] = feed_arrow()
    out['stage.svg'] = stage()
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    pics = pictures()
    for rel, text in sorted(pics.items()):
        with open(os.path.join(OUT, rel), 'w', encoding='utf-8') as f:
            f.write(text)
    print('wrote %d pet figures' % len(pics))


if __name__ == '__main__':
    main()
