"""Reachability over a level layout's character grid (see build_levels.py for the characters).

From the hero's start it walks, steps along slopes, jumps and drops with the hero's jump as
data/levels/hero_reach.json gives it (the level tests measure the hero against those numbers), rides
lifts, moving and circling platforms along their whole travel and floats up in a volcano's plume.
What it reaches: the cells the hero can stand in, and the cells his body passes through on the way.
A key or door it cannot reach, or a door it cannot reach again once the key is taken, is an error;
so is a coin no way leads to.

The model is a generous sketch of the physics, not a replay: a jump is taken as rising straight up,
moving across and coming down, with the head needing the cell above the body clear.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ENVELOPE = os.path.join(ROOT, "data", "levels", "hero_reach.json")

SLOPE_CHARS = set("/\\abcd")
# Cells the hero cannot pass; all but the thorns carry him.
BLOCKING = set("#=%_*()") | SLOPE_CHARS
THORNS = "^"
HIDDEN = "?"  # passable; a bubble turns it into a block to stand on
COVER = "$"   # the secret area's cover fades when the hero bumps into it


def load_envelope():
    with open(ENVELOPE) as f:
        return json.load(f)


class Grid:
    def __init__(self, g):
        self.g, self.h, self.w = g, len(g), len(g[0])
        self.moving = set()  # cells a lift, moving or circling platform passes through: support
        self.vents = []

    def at(self, c, r):
        if c < 0 or c >= self.w or r >= self.h:
            return "#"
        if r < 0:
            return "."
        return self.g[r][c]

    def passable(self, c, r):
        """The hero's body fits in the cell (a slope's cell has room above its surface)."""
        ch = self.at(c, r)
        if ch in SLOPE_CHARS:
            return True
        return ch not in BLOCKING and ch != THORNS

    def supports(self, c, r):
        ch = self.at(c, r)
        return ch in BLOCKING or ch in (HIDDEN, COVER) or (c, r) in self.moving

    def stand(self, c, r):
        """The hero can stand with his feet in this cell."""
        if not (0 <= c < self.w and 0 <= r < self.h):
            return False
        ch = self.at(c, r)
        if ch in SLOPE_CHARS:
            return self.passable(c, r - 1)
        if not self.passable(c, r) or not self.passable(c, r - 1):
            return False
        return self.supports(c, r + 1)


def mark_moving(grid):
    g, w, h = grid.g, grid.w, grid.h
    centres = [(c, r) for r in range(h) for c in range(w) if g[r][c] == "+"]
    for r in range(h):
        for c in range(w):
            ch = g[r][c]
            if ch == "!":
                up = next((rr for rr in range(r - 1, -1, -1) if g[rr][c] == "'"), r)
                down = next((rr for rr in range(r + 1, h) if g[rr][c] == ","), r)
                for rr in range(up, down + 1):
                    grid.moving.update({(c, rr), (c + 1, rr)})
            elif ch == "-":
                left = g[r].rfind("[", 0, c)
                right = g[r].find("]", c)
                if left >= 0 and right >= 0:
                    grid.moving.update((cc, r) for cc in range(left, right + 1))
            elif ch == "@" and centres:
                cc, cr = min(centres, key=lambda p: (p[0] - c) ** 2 + (p[1] - r) ** 2)
                radius = math.hypot(cc - c, cr - r)
                for step in range(24):
                    a = step * math.pi / 12
                    x, y = cc + radius * math.cos(a), cr + radius * math.sin(a)
                    grid.moving.update({(int(round(x)), int(round(y))), (int(round(x)) + 1, int(round(y)))})
            elif ch == "&":
                grid.vents.append((c, r))
    # Moving cells carry the hero, but he stands in them only while they are elsewhere.
    grid.moving = {(c, r) for c, r in grid.moving if 0 <= c < w and 0 <= r < h}


def clear_column(grid, c, r_from, r_to):
    lo, hi = min(r_from, r_to), max(r_from, r_to)
    return all(grid.passable(c, rr) for rr in range(lo, hi + 1))


def clear_row(grid, r, c_from, c_to):
    step = 1 if c_to >= c_from else -1
    return all(grid.passable(cc, r) for cc in range(c_from, c_to + step, step))


def jump_path(grid, c, r, c2, r2, rise):
    """The cells of a jump from standing cell (c, r) to (c2, r2) peaking `rise` rows above the start:
    up, across, down; None when something blocks it (the head needs the row above the body clear)."""
    peak = r - rise
    top = peak - 1
    if not clear_column(grid, c, r, top) or not clear_row(grid, peak, c, c2) or not clear_row(grid, top, c, c2):
        return None
    if not clear_column(grid, c2, top, r2):
        return None
    cells = {(c, rr) for rr in range(top, r + 1)}
    step = 1 if c2 >= c else -1
    # An arc passes every height between its peak and the lower of its ends.
    cells |= {(cc, rr) for cc in range(c, c2 + step, step) for rr in range(top, min(r, r2) + 1)
              if grid.passable(cc, rr)}
    cells |= {(c2, rr) for rr in range(top, r2 + 1)}
    return cells


def reach_from(grid, env, starts):
    """Standing cells reachable from the starts, and every cell the hero's body passes."""
    up_max = env["doubleJumpRows"]
    seen, body, todo = set(starts), set(), list(starts)

    def reach_x(dy):  # columns a jump covers for a landing dy rows higher (negative: lower)
        if dy > env["jumpRows"]:
            return env["doubleJumpCols"]
        if dy >= 0:
            return env["jumpCols"]
        return env["jumpCols"] + env["dropColsPerRow"] * -dy

    while todo:
        c, r = todo.pop()
        body |= {(c, r), (c, r - 1)}
        nxt = []
        for dc in (-1, 1):
            for dr in (-1, 0, 1):
                if grid.stand(c + dc, r + dr) and (dr == 0 or grid.at(c + dc, r + dr) in SLOPE_CHARS
                                                    or grid.at(c, r) in SLOPE_CHARS
                                                    or grid.at(c + dc, r + 1) in SLOPE_CHARS):
                    nxt.append((c + dc, r + dr))
        # Jumps and drops.
        for r2 in range(max(0, r - up_max), grid.h):
            dy = r - r2
            span = reach_x(dy)
            for c2 in range(c - span, c + span + 1):
                # Also to a cell already reached: the arc's own cells count.
                if (c2, r2) == (c, r) or not grid.stand(c2, r2):
                    continue
                # The highest arc that fits under what is above; a drop may need none.
                cells, least = None, max(dy, 1 if dy == 0 else 0)
                for rise in range(up_max if dy > env["jumpRows"] else env["jumpRows"], least - 1, -1):
                    cells = jump_path(grid, c, r, c2, r2, rise)
                    if cells is not None:
                        break
                if cells is None and dy < 0:
                    cells = jump_path(grid, c, r, c2, r2, 0)
                if cells is not None:
                    body |= cells
                    nxt.append((c2, r2))
        # Straight up: what a jump in place touches.
        for k in range(1, up_max + 2):
            if not grid.passable(c, r - k):
                break
            body.add((c, r - k))
        # A volcano's plume: up as far as the roof, steering a few cells either way, then down.
        for vc, vr in grid.vents:
            if abs(vc - c) <= 1 and abs(vr - r) <= 1:
                for rr in range(vr, -1, -1):
                    if not grid.passable(vc, rr):
                        break
                    for cc in range(vc - env["plumeCols"], vc + env["plumeCols"] + 1):
                        if not grid.passable(cc, rr) or not clear_row(grid, rr, vc, cc):
                            continue
                        body.add((cc, rr))
                        for fall in range(rr, grid.h):
                            if not grid.passable(cc, fall):
                                break
                            body.add((cc, fall))
                            if grid.stand(cc, fall):
                                nxt.append((cc, fall))
                                break
        for p in nxt:
            if p not in seen:
                seen.add(p)
                todo.append(p)
    return seen, body


def check(name, g):
    """Errors (a list of texts) for the layout grid g."""
    env = load_envelope()
    grid = Grid(g)
    mark_moving(grid)
    cells = {}
    for r in range(grid.h):
        for c in range(grid.w):
            cells.setdefault(g[r][c], []).append((c, r))
    errors = []
    heroes = cells.get("P", [])
    if len(heroes) != 1:
        return [f"{name}: needs exactly one hero start"]
    stands, body = reach_from(grid, env, [heroes[0]])
    for key in cells.get("K", []):
        if key not in body:
            errors.append(f"{name}: the key at col {key[0]}, row {key[1]} cannot be reached from the start")
    for door in cells.get("D", []):
        if door not in stands:
            errors.append(f"{name}: the door at col {door[0]}, row {door[1]} cannot be reached from the start")
    keys = [k for k in cells.get("K", []) if k in body]
    if keys and cells.get("D"):
        # Where the key is taken: a standing cell whose reach holds it.
        near = [s for s in stands if any(abs(s[0] - k[0]) <= 2 and 0 <= s[1] - k[1] <= env["doubleJumpRows"] + 1
                                         for k in keys)]
        back, _ = reach_from(grid, env, near)
        for door in cells["D"]:
            if door in stands and door not in back:
                errors.append(f"{name}: once the key is taken the door at col {door[0]} cannot be reached")
    for coin in cells.get("o", []):
        if coin not in body:
            errors.append(f"{name}: the coin at col {coin[0]}, row {coin[1]} cannot be reached")
    return errors
