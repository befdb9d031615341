#!/usr/bin/env python3
"""Builds the level-completed star rows (1, 2 and 3 stars earned) from the HUD's
single star pictures, so the rows always match the stars. nanosvg has no <use>,
so each star's shapes are copied in with their own gradient ids.

    python3 tools/art/compose_stars.py
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2] / "data" / "art"
FULL = (ROOT / "hud" / "star_full.svg").read_text()
EMPTY = (ROOT / "hud" / "star_empty.svg").read_text()

# (x, y, scale) of the three stars: the middle one higher and larger.
PLACES = [(0, 40, 1.0), (136, 0, 1.25), (304, 40, 1.0)]
WIDTH, HEIGHT = 432, 168


def inner(svg, prefix):
    body = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", svg.strip())
    ids = re.findall(r'id="([^"]+)"', body)
    for i in ids:
        body = body.replace(f'id="{i}"', f'id="{prefix}{i}"').replace(f"url(#{i})", f"url(#{prefix}{i})")
    return body


def row(earned):
    parts = []
    for n, (x, y, s) in enumerate(PLACES):
        src = FULL if n < earned else EMPTY
        parts.append(f'<g transform="translate({x} {y}) scale({s})">{inner(src, f"s{n}")}</g>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">' + "".join(parts) + "</svg>\n")


for earned in (1, 2, 3):
    (ROOT / "dialogs" / f"stars_{earned}.svg").write_text(row(earned))
