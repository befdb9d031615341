#!/usr/bin/env python3
"""The secret area's cover in build_levels.py: a room drawn under '$' cells is hidden whole (air,
coins and pickups), while open ground between two separate covers stays open."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_levels  # noqa: E402


def covered_cells(rows):
    """The cells the cover's tile layer draws over, as a picture of the grid ('$' covered, '.' not)."""
    width = max(len(r) for r in rows)
    g = [r.ljust(width, ".") for r in rows]
    secret = build_levels.place_blocks("Test", {}, g, lambda *a, **k: None, [])
    return ["".join("$" if secret[r * width + c] else "." for c in range(width)) for r in range(len(g))]


class SecretCover(unittest.TestCase):
    def test_what_the_cover_hides(self):
        cases = [
            ("a room with a chest, a life and air", [
                "#$$$$$#",
                "#$o.o$#",
                "#$CLo$#",
                "#######"], [
                ".$$$$$.",
                ".$$$$$.",
                ".$$$$$.",
                "......."]),
            ("open air between two covers", [
                "$$.....$$",
                "$$..o..$$",
                "#########"], [
                "$$.....$$",
                "$$.....$$",
                "........."]),
        ]
        for name, layout, expected in cases:
            with self.subTest(name):
                self.assertEqual(covered_cells(layout), expected)


if __name__ == "__main__":
    unittest.main()
