#!/usr/bin/env python3
"""Pieces of the shop, small shop and upgrades dialogs, in canvas pixels of
the 1920x1080 reference layout: item cards, price tags, tabs, level marks.
Writes data/art/shopui/. Run: python3 tools/art/gen_shop_ui.py"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svglib import Svg, highlight, poly_d, rrect, save, shade, star_points, stroke  # noqa: E402

UW = 5  # UI outline width, as the HUD's


def coin(s, cx, cy, r):
    s.add("circle", cx=cx + 2, cy=cy + 2, r=r, fill="#c7901a", **stroke(UW))
    s.add("circle", cx=cx, cy=cy, r=r, fill=shade(s, "#ffc83d", cx - r, cy - r, 2 * r, 2 * r), **stroke(UW))
    s.add("circle", cx=cx, cy=cy, r=r * 0.66, fill="none", stroke="#d99a0e", stroke_width=3)
    highlight(s, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.18)


def card():
    s = Svg(240, 300)
    rrect(s, 4, 4, 232, 292, 30, "#fff4d6", sw=UW, shine=False)
    # the picture's window
    s.add("rect", x=22, y=58, width=196, height=164, rx=22, ry=22,
          fill=s.linear(0, 58, 0, 222, [(0, "#bfe8ff"), (1, "#7cc6f2")]), stroke="#5a9cc4", stroke_width=3)
    highlight(s, 70, 40, 48, 12, rot=-8, opacity=0.8)
    save(s, "shopui/card", note="shop item card", ui=True)


def card_chest():
    s = Svg(240, 300)
    rrect(s, 4, 4, 232, 292, 30, "#ffe9c2", sw=UW, shine=False)
    s.add("rect", x=22, y=58, width=196, height=164, rx=22, ry=22,
          fill=s.linear(0, 58, 0, 222, [(0, "#ffd89a"), (1, "#f2a65a")]), stroke="#c77d35", stroke_width=3)
    highlight(s, 70, 40, 48, 12, rot=-8, opacity=0.8)
    save(s, "shopui/card_chest", note="shop chest card", ui=True)


def price_tag():
    s = Svg(200, 68)
    rrect(s, 4, 4, 192, 60, 30, "#2ed573", sw=UW, shine=False)
    highlight(s, 70, 18, 44, 7, rot=-4, opacity=0.7)
    coin(s, 36, 34, 20)
    save(s, "shopui/price_tag", note="price tag with a coin; the price is a label on it", ui=True)


def quantity_badge():
    s = Svg(96, 60)
    rrect(s, 4, 4, 88, 52, 26, "#ff8a3d", sw=UW, shine=False)
    highlight(s, 34, 16, 20, 6, rot=-4, opacity=0.7)
    save(s, "shopui/quantity_badge", note="quantity badge; the number is a label on it", ui=True)


def tab(active):
    s = Svg(300, 96)
    base = "#ffc83d" if active else "#6fa8dc"
    d = "M8 92 L8 34 Q8 6 36 6 L264 6 Q292 6 292 34 L292 92 Z"
    s.add("path", d=d, fill=shade(s, base, 8, 6, 284, 86), **stroke(UW))
    highlight(s, 90, 26, 60, 9, rot=-3, opacity=0.75 if active else 0.45)
    save(s, "shopui/tab_active" if active else "shopui/tab", note="shop tab " + ("on show" if active else "to pick"), ui=True)


def level_mark(full):
    s = Svg(56, 56)
    pts = star_points(28, 30, 24, 11)
    if full:
        s.add("path", d=poly_d(pts), fill=shade(s, "#ffc83d", 4, 6, 48, 48), **stroke(4))
        highlight(s, 22, 20, 7, 4)
    else:
        s.add("path", d=poly_d(pts), fill="#3b4a5c", fill_opacity=0.35, **stroke(4))
    save(s, "shopui/mark_full" if full else "shopui/mark_empty", note="upgrade level mark", ui=True)


def upgrade_row():
    s = Svg(800, 150)
    rrect(s, 4, 4, 792, 142, 34, "#fff4d6", sw=UW, shine=False)
    s.add("circle", cx=78, cy=75, r=56, fill=s.linear(0, 19, 0, 131, [(0, "#bfe8ff"), (1, "#7cc6f2")]),
          stroke="#5a9cc4", stroke_width=3)
    highlight(s, 240, 26, 120, 9, rot=-2, opacity=0.8)
    save(s, "shopui/upgrade_row", note="upgrades dialog row", ui=True)


def upgrade_button():
    s = Svg(220, 96)
    rrect(s, 4, 4, 212, 88, 36, "#2ed573", sw=UW, shine=False)
    highlight(s, 70, 24, 46, 9, rot=-4, opacity=0.7)
    coin(s, 44, 48, 22)
    save(s, "shopui/button_upgrade", note="upgrade button with a coin; the price is a label on it", ui=True)


def info_button():
    s = Svg(64, 64)
    s.add("circle", cx=32, cy=32, r=27, fill=shade(s, "#4a90e2", 5, 5, 54, 54), **stroke(UW))
    s.add("circle", cx=32, cy=20, r=5, fill="#ffffff")
    s.add("rect", x=27.5, y=28, width=9, height=20, rx=4, ry=4, fill="#ffffff")
    highlight(s, 22, 18, 8, 5)
    save(s, "shopui/button_info", note="info button", ui=True)


def go_shop_button():
    s = Svg(320, 110)
    rrect(s, 4, 4, 312, 102, 40, "#ff8a3d", sw=UW, shine=False)
    highlight(s, 100, 26, 70, 10, rot=-3, opacity=0.7)
    # a small cart
    with s.g(transform="translate(36 24)"):
        s.add("path", d="M0 8 L14 8 L24 46 L62 46 L70 18 L20 18", fill="none", stroke="#ffffff", stroke_width=7,
              stroke_linejoin="round", stroke_linecap="round")
        s.add("circle", cx=28, cy=58, r=6, fill="#ffffff")
        s.add("circle", cx=58, cy=58, r=6, fill="#ffffff")
    save(s, "shopui/button_full_shop", note="button to the full shop; its label is beside the cart", ui=True)


def counter():
    s = Svg(200, 76)
    s.add("rect", x=4, y=4, width=192, height=68, rx=34, ry=34, fill="#1d2b3a", fill_opacity=0.55, **stroke(UW))
    s.add("rect", x=12, y=12, width=176, height=20, rx=10, ry=10, fill="#ffffff", fill_opacity=0.12)
    save(s, "shopui/counter", note="stock counter behind an icon and a number", ui=True)


if __name__ == "__main__":
    card()
    card_chest()
    price_tag()
    quantity_badge()
    tab(False)
    tab(True)
    level_mark(False)
    level_mark(True)
    upgrade_row()
    upgrade_button()
    info_button()
    go_shop_button()
    counter()
