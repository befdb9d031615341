#!/usr/bin/env python3
"""The kinds check of build_levels.py: each kind a layout can place must be in two regular levels,
and a kind short of that is named with the levels that hold it."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_levels  # noqa: E402


def write_map(folder, name, kinds):
    """A map holding one object of each kind; the secret area's class goes on a tile layer."""
    objects = [{"id": i + 1, "type": k} for i, k in enumerate(kinds) if k != "SecretAreaTileMap"]
    layers = [{"type": "objectgroup", "objects": objects}]
    if "SecretAreaTileMap" in kinds:
        layers.append({"type": "tilelayer", "class": "SecretAreaTileMap", "data": []})
    with open(os.path.join(folder, name + ".tmj"), "w") as f:
        json.dump({"layers": layers}, f)


class KindsCheck(unittest.TestCase):
    def test_a_kind_short_of_two_levels_is_named(self):
        every = sorted(build_levels.placeable_kinds())
        # (what happens to the kind, the levels holding it, the problem expected or None)
        cases = [
            ("in two levels", "EnemyMace", ["Level_1", "Level_2"], None),
            ("in one level", "EnemyMace", ["Level_2"], "EnemyMace ('Q') is in 1 level(s) (Level_2)"),
            ("in no level", "Baloon", [], "Baloon ('B') is in 0 level(s) (no level)"),
            ("a bonus level does not count", "Freeze", ["Level_1", "Bonus_Level_1"],
             "Freeze ('Z') is in 1 level(s) (Level_1)"),
            ("a layer's class counts", "SecretAreaTileMap", ["Level_1", "Level_10"], None),
        ]
        for name, kind, where, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                others = [k for k in every if k != kind]
                write_map(folder, "Level_1", others)
                write_map(folder, "Level_2", others)
                for level in where:
                    path = os.path.join(folder, level + ".tmj")
                    kinds = others + [kind] if os.path.exists(path) else [kind]
                    write_map(folder, level, kinds)
                problems = build_levels.kind_problems(folder)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertTrue(problems[0].startswith(expected), problems[0])

    def test_the_legend_knows_every_kind_in_the_shipped_maps(self):
        # A kind placed by the builder but missing from its tables would escape the check.
        known = set(build_levels.placeable_kinds())
        for kind, levels in sorted(build_levels.kinds_in_levels(build_levels.OUT).items()):
            self.assertIn(kind, known, f"{kind} (in {', '.join(sorted(levels))})")


if __name__ == "__main__":
    unittest.main()
