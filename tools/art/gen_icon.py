"""The desktop icon: Pimbo on a round sky badge, drawn from his idle picture.

Writes data/art/icon/tamberlo.svg (256 x 256). Run again after Pimbo's art
changes: python3 tools/art/gen_icon.py
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HERO = os.path.join(ROOT, "data", "art", "player", "pimbo_idle_0.svg")
OUT = os.path.join(ROOT, "data", "art", "icon", "tamberlo.svg")
OUTLINE = "#1d2b3a"


def hero_parts():
    svg = open(HERO).read()
    w, h = (float(v) for v in re.search(r'width="([\d.]+)" height="([\d.]+)"', svg).groups())
    defs = re.search(r"<defs>(.*?)</defs>", svg, re.S).group(1)
    body = svg[svg.index("</defs>") + len("</defs>"):svg.rindex("</svg>")]
    # The badge brings its own gradients; keep the hero's ids apart from them.
    defs = re.sub(r'id="(\w+)"', r'id="h\1"', defs)
    body = re.sub(r"url\(#(\w+)\)", r"url(#h\1)", body)
    return w, h, defs, body


def main():
    w, h, hero_defs, hero_body = hero_parts()
    size = 256
    scale = 200 / max(w, h)
    x = (size - w * scale) / 2
    y = size - 22 - h * scale
    svg = f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\
<defs>\
<radialGradient id="sky" gradientUnits="userSpaceOnUse" cx="90" cy="70" r="190">\
<stop offset="0" stop-color="#bfe9ff"/><stop offset="0.6" stop-color="#6cc4f2"/><stop offset="1" stop-color="#3c8fd0"/></radialGradient>\
<linearGradient id="hill" gradientUnits="userSpaceOnUse" x1="0" y1="170" x2="0" y2="250">\
<stop offset="0" stop-color="#8fdc6a"/><stop offset="1" stop-color="#47a83c"/></linearGradient>\
{hero_defs}</defs>\
<rect x="6" y="6" width="244" height="244" rx="56" fill="url(#sky)" stroke="{OUTLINE}" stroke-width="6"/>\
<path d="M9 196 C60 168 110 176 140 188 C180 204 220 186 247 176 L247 194 C247 226 226 247 194 247 L62 247 C30 247 9 226 9 194 Z" \
fill="url(#hill)" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\
<ellipse cx="70" cy="52" rx="26" ry="12" fill="#ffffff" fill-opacity="0.55"/>\
<g transform="translate({x:.2f} {y:.2f}) scale({scale:.4f})">{hero_body}</g>\
</svg>
"""
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write(svg)
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
