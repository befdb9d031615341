#!/usr/bin/env python3
"""Builds the Tiled maps data/levels/Level_N.tmj from the hand-drawn layouts in
data/levels/layouts/Level_N.txt.

A layout is a character grid, one map cell per character, row 0 at the top.
The ground is drawn as plain '#' and the right ground tile (grass tops, outer
and inner corners, walls, slope bases, fill) is picked from its neighbours, so
the maps stay easy to edit by hand and always finish their grass bands cleanly.

Terrain:  #  ground            /  45° slope up      \\  45° slope down
          a b  gentle slope up (low half, high half; left to right)
          c d  gentle slope down (high half, low half)
          =  floating platform (ends picked from its neighbours)
          ~  water cell (kept empty; the pool object covers it)
          ^  thorn cell of a fall zone (kept empty; each three in a row make one)
Objects:  P hero   o coin   K key   D door   E patrolling walker   W pool's top-left cell
          C chest  S shield  B balloon  H hidden-block power-up  X pet treat
          Z freeze  M bad mushroom  L extra life
Ground and flying enemies (on the cell's floor; flyers in the cell's middle):
          1 jumper  2 log  3 orc  4 spider  5 biting herb  6 spike plant
          7 mosquito  8 pterodactyl  9 slime fly
          <  >  a flyer's left and right turning marks: the nearest ones on the flyer's row
Blocks, platforms and spikes (one block; the header keys after each set the values for every one):
          ?  hidden block       %  breaking block (breakTime: 1.5)    &  volcano vent (stands on the cell's floor)
          $  secret-area cover: drawn like ground on its own layer; fades away when the hero bumps into it.
             What lies between $ cells on a row, under cover, is hidden too (a room: air, coins, pickups).
          _  wood platform, 3 cells          *  wooden-spikes platform, 2 cells (spikePeriod: 2)
          (  )  conveyor pushing left / right, 2 cells
          -  horizontal platform, 2 cells, turning at the nearest [ and ] on its row (platformSpeed: 2)
          !  lift, 2 cells; its top rises to the top of the nearest ' above its left cell and sinks
             to the top of the nearest , below it (liftSpeed: 4)
          @  circling platform, 2 cells, around the nearest + (radius: the distance; circleSpeed: 2)
          Platforms have their top at the cell's top edge; the marks and the centre are points in the map.
Decor (drawn from the cell's bottom-left corner, so put it just above the ground):
          e bush_small  g bush_big  i bush_berries  k flower_pink  l flower_yellow
          n flower_blue  r rock_small  s rock_big  t grass_tuft  u sign (right)
          v sign (left)  x fence  y toadstools  z crystals
Anything else ('.', space) is air. Header lines before the grid: 'key: value'
(chest = catalogue id of the chest kind, chestArt = its picture, output = the data folder the map
goes to: levels by default, scenes for a showcase scene, route = the way through the level,
look = meadow (the default), autumn, snow, dusk or ember: the ground tiles and the backdrop's layers).

The route is what the level tests' autopilot steers the hero along with the real input, a list
of 'COLUMN ACTION [FRAMES]' steps separated by commas, e.g. 'route: 12 jump, 20 double, 41 door'.
The hero runs to each step's column (left or right, whichever way it lies) and there:
          run     nothing, a turning point     jump    holds jump (FRAMES, 18 by default)
          hop     a short jump (6)             double  a held jump, then the second jump
          wait    stands still (30)            door    stops and goes through the door
          board   stands still until a moving platform, lift or circling platform lies level with his
                  feet, its near end at most a cell ahead of him (at most FRAMES, 900 by default)
While jumping it runs on towards the next step. The steps go to a 'Route' object layer.

--- Hazards and ambient creatures ---
          Y  circular saw   U  flame thrower   Q  mace (the bolt it turns about)
          h  bee   j  ladybug   w  worm   f  butterflies
The saw, thrower, mace, bee and butterflies sit at their cell's centre, the ladybug and the worm
on the cell's floor. Objects are named by kind and count in reading order, row by row from the top
(EnemyCircularSaw1, BugBee1...; the builder lists them); a header line with that name sets it up:
    EnemyCircularSaw2: mode=loop path=24,5 30,5 30,9 24,9 speedMoving=2.5
    EnemyFlameThrower1: rotation=-90 fireDelayTime=1.5
path = waypoints as cells 'col,row' (their centres); mode = static, loop or line (saws);
rotation = the Tiled rotation in degrees (clockwise); any other key=value becomes a custom property
of the object's main component. A path becomes a polyline object the property refers to, as a
designer would draw it in Tiled.
--- end of hazards and ambient creatures ---

Before a map is written, tools/levels/reach.py checks that the hero can reach its key, its door
(also once the key is taken) and every coin; a layout that fails is not built.

Usage: python3 tools/levels/build_levels.py [--check] [Level_N ...]
       --check: write nothing; report what the hero cannot reach and maps that differ from their layouts
       python3 tools/levels/build_levels.py --kinds
       --kinds: report each kind of object above that fewer than two regular levels use
"""
import contextlib
import json
import os
import sys

import reach

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
LAYOUTS = os.path.join(ROOT, "data", "levels", "layouts")
OUT = os.path.join(ROOT, "data", "levels")
TILE = 128

# Local ids in art/tiles/ground.tsj (fixed).
TOP, TOP_LEFT, TOP_RIGHT, LEFT, RIGHT, FILL, INNER_LEFT, INNER_RIGHT = range(8)
S45_UP, S45_DOWN, S45_UP_BASE, S45_DOWN_BASE = 8, 9, 10, 11
S30_UP_A, S30_UP_B, S30_DOWN_A, S30_DOWN_B, S30_UP_BASE, S30_DOWN_BASE = 12, 13, 14, 15, 16, 17
FLOAT_LEFT, FLOAT_MID, FLOAT_RIGHT, FLOAT_SINGLE = 18, 19, 20, 21
GROUND_TILES = 22

SLOPES = {"/": S45_UP, "\\": S45_DOWN, "a": S30_UP_A, "b": S30_UP_B, "c": S30_DOWN_A, "d": S30_DOWN_B}
# What goes under a slope cell: the base tile under a slope's low end, fill under the high one.
UNDER_SLOPE = {"/": S45_UP_BASE, "\\": S45_DOWN_BASE, "a": S30_UP_BASE, "b": FILL, "c": FILL, "d": S30_DOWN_BASE}
SOLID = set("#") | set(SLOPES)

DECOR = {"e": 0, "g": 1, "i": 2, "k": 3, "l": 4, "n": 5, "r": 6, "s": 7, "t": 8, "u": 9, "v": 9, "x": 10,
         "y": 11, "z": 12}
FLIP_H = 0x80000000

# Object kind: (prefab, where in the cell the point goes: x share from the left, y share from the top).
OBJECTS = {
    "P": ("Hero", 0.5, 1.0),
    "o": ("Coin", 0.5, 0.5),
    "K": ("Key", 0.5, 0.5),
    "D": ("Door", 0.5, 1.0),
    "E": ("EnemyBase", 0.5, 0.98),
    "C": ("Chest", 0.5, 1.0),
    "S": ("Shield", 0.5, 0.5),
    "B": ("Baloon", 0.5, 0.5),
    "H": ("HiddenBlockCollectable", 0.5, 0.5),
    "X": ("PetXPCollectable", 0.5, 0.5),
    "Z": ("Freeze", 0.5, 0.5),
    "M": ("Mushroom", 0.5, 1.0),
    "L": ("Life", 0.5, 0.5),
}

# --- ground and flying enemies ------------------------------------------------
GROUND_ENEMIES = {
    "1": "EnemyJumper", "2": "EnemyLogg", "3": "EnemyOrko", "4": "EnemySpider",
    "5": "EnemyBiteHerb", "6": "EnemyBiteSpikePlant",
}
FLYERS = {"7": "EnemyMosquito", "8": "EnemyPterodaktil", "9": "EnemySlimeFly"}
FLYER_MARKS = "<>"


def flyer_marks(g, name, c, r):
    """The columns of the nearest '<' left of a flyer and '>' right of it on its row."""
    row = g[r]
    left = row.rfind("<", 0, c)
    right = row.find(">", c + 1)
    if left < 0 or right < 0:
        raise SystemExit(f"{name}: the flyer at row {r}, col {c} needs a '<' left of it and a '>' right of it")
    return left, right
# --- end of ground and flying enemies -------------------------------------------
# --- Hazards and ambient creatures ---
HAZARDS = {
    "Y": ("EnemyCircularSaw", 0.5, 0.5),
    "U": ("EnemyFlameThrower", 0.5, 0.5),
    "Q": ("EnemyMace", 0.5, 0.5),
    "h": ("BugBee", 0.5, 0.5),
    "j": ("BugLadyBug", 0.5, 1.0),
    "w": ("BugWorm", 0.5, 1.0),
    "f": ("FlyingBugs", 0.5, 0.5),
}
# The component (with its child, where it is not on the root) that takes an object's settings.
HAZARD_TARGET = {"FlyingBugs": "Butterflies:FlyingBugs", "EnemyCircularSaw": "EnemyCircularSaw",
                 "EnemyFlameThrower": "EnemyFlameThrower", "EnemyMace": "EnemyMace", "BugBee": "BugBee",
                 "BugLadyBug": "BugLadyBug", "BugWorm": "BugWorm"}
SAW_MODES = {"static": (True, False), "loop": (False, True), "line": (False, False)}


def parse_setup(text):
    """'mode=loop path=1,2 3,4 speed=2' -> {'mode': 'loop', 'path': '1,2 3,4', 'speed': '2'}."""
    out, key = {}, None
    for token in text.split():
        if "=" in token:
            key, value = token.split("=", 1)
            out[key] = value
        elif key:
            out[key] += " " + token
        else:
            raise SystemExit(f"setup '{text}': expected key=value")
    return out


def typed_property(name, value):
    if value in ("true", "false"):
        return {"name": name, "type": "bool", "value": value == "true"}
    try:
        return {"name": name, "type": "int", "value": int(value)}
    except ValueError:
        pass
    try:
        return {"name": name, "type": "float", "value": float(value)}
    except ValueError:
        return {"name": name, "type": "string", "value": value}


def setup_hazard(name, kind, obj, setup, add_path):
    """Applies a header line's settings to a placed hazard or creature."""
    target = HAZARD_TARGET[kind]
    props = obj.setdefault("properties", [])
    for key, value in setup.items():
        if key == "rotation":
            obj["rotation"] = float(value)
        elif key == "mode":
            if kind != "EnemyCircularSaw" or value not in SAW_MODES:
                raise SystemExit(f"{name}: mode is static, loop or line, and only for saws")
            still, loop = SAW_MODES[value]
            props.append({"name": target + ".isStatic", "type": "bool", "value": still})
            props.append({"name": target + ".isCircleMoving", "type": "bool", "value": loop})
        elif key == "path":
            cells = [tuple(float(v) for v in p.split(",")) for p in value.split()]
            props.append({"name": target + ".waypoints", "type": "object", "value": add_path(name, cells)})
        else:
            props.append(typed_property(target + "." + key, value))
    if not props:
        del obj["properties"]
# --- end of hazards and ambient creatures ---

# --- blocks, platforms and spikes -------------------------------------------
# Single-cell kinds: (prefab, point in the cell as above, header key -> property).
BLOCKS = {
    "?": ("HiddenBlock", 0.5, 0.5, None),
    "%": ("BreakingBlock", 0.5, 0.5, ("breakTime", "Block:BreakingBlock.breakTimeSec")),
    "&": ("Vulcano", 0.5, 1.0, None),
}
# Kinds drawn as a run of cells: (prefab, cells in one, header key -> property).
RUNS = {
    "_": ("WoodPlatform", 3, None),
    "*": ("WoodenSpikesPlatform", 2, ("spikePeriod", "Spikes:WoodenSpikes.spikeChangeTimeSec")),
    "(": ("SlidePlatformLeft", 2, None),
    ")": ("SlidePlatformRight", 2, None),
    "-": ("HorizontalPlatform", 2, ("platformSpeed", "speed")),
    "!": ("VerticalPlatform", 2, ("liftSpeed", "speed")),
    "@": ("CirclePlatform", 2, ("circleSpeed", "angularSpeed")),
}
SECRET = "$"
MARKS = set("[]',+")
# Kinds drawn as areas rather than points: the pool, the thorns' fall zones and the secret area's cover
# (a tile layer of that class).
AREAS = {"W": "Water", "^": "FallZone", SECRET: "SecretAreaTileMap"}
# --- end of blocks, platforms and spikes ------------------------------------


# A level's look: its ground tiles and the scene part with its backdrop layers.
LOOKS = {
    "meadow": ("../art/tiles/ground.tsj", "scenes/parts/looks/Meadow.json"),
    "autumn": ("../art/looks/autumn/tiles/ground.tsj", "scenes/parts/looks/Autumn.json"),
    "snow": ("../art/looks/snow/tiles/ground.tsj", "scenes/parts/looks/Snow.json"),
    "dusk": ("../art/looks/dusk/tiles/ground.tsj", "scenes/parts/looks/Dusk.json"),
    "ember": ("../art/looks/ember/tiles/ground.tsj", "scenes/parts/looks/Ember.json"),
}

ROUTE_ACTIONS = {"run": 0, "jump": 18, "hop": 6, "double": 18, "wait": 30, "door": 0, "board": 900}


def route_steps(name, text, width, first_id, y):
    """The route's steps as point objects of no class, in the order they are taken."""
    steps = []
    for i, part in enumerate(p.split() for p in text.split(",") if p.strip()):
        if len(part) not in (2, 3) or not part[0].isdigit() or part[1] not in ROUTE_ACTIONS:
            raise SystemExit(f"{name}: route step {i + 1} '{' '.join(part)}' is not 'COLUMN ACTION [FRAMES]'")
        col, action = int(part[0]), part[1]
        frames = int(part[2]) if len(part) == 3 else ROUTE_ACTIONS[action]
        if col >= width:
            raise SystemExit(f"{name}: route step {i + 1} is at column {col}, past the map's width {width}")
        steps.append({"id": first_id + i, "name": f"Step{i + 1}", "type": "", "x": (col + 0.5) * TILE, "y": y,
                      "width": 0, "height": 0, "rotation": 0, "visible": True, "point": True,
                      "properties": [{"name": "routeStep", "type": "int", "value": i + 1},
                                     {"name": "routeAction", "type": "string", "value": action},
                                     {"name": "routeFrames", "type": "int", "value": frames}]})
    if steps and steps[-1]["properties"][1]["value"] != "door":
        raise SystemExit(f"{name}: the route ends at the door")
    return steps


def read_layout(path):
    header, rows, in_grid = {}, [], False
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not in_grid:
                if line.startswith("#!") or line.startswith("//"):
                    continue
                if line.strip() == "---":
                    in_grid = True
                    continue
                if ":" in line:
                    k, v = line.split(":", 1)
                    header[k.strip()] = v.strip()
                continue
            rows.append(line)
    width = int(header.get("width", max(len(r) for r in rows)))
    for i, r in enumerate(rows):
        if len(r) > width:
            raise SystemExit(f"{path}: row {i} is {len(r)} wide, more than {width}")
    return header, [r.ljust(width, ".") for r in rows], width


def ground_tile(g, c, r):
    h, w = len(g), len(g[0])

    def at(cc, rr):
        if rr < 0:
            return "."
        if rr >= h or cc < 0 or cc >= w:
            return "#"  # the ground goes on past the map's sides and bottom
        return g[rr][cc]

    def solid(cc, rr):
        return at(cc, rr) in SOLID or at(cc, rr) == SECRET

    up = at(c, r - 1)
    if up in SLOPES:
        return UNDER_SLOPE[up]
    left, right = solid(c - 1, r), solid(c + 1, r)
    if not solid(c, r - 1):
        if not left and right:
            return TOP_LEFT
        if left and not right:
            return TOP_RIGHT
        return TOP
    if not left:
        return LEFT
    if not right:
        return RIGHT
    if not solid(c - 1, r - 1):
        return INNER_LEFT
    if not solid(c + 1, r - 1):
        return INNER_RIGHT
    return FILL


def float_tile(g, c, r):
    row = g[r]
    left = c > 0 and row[c - 1] == "="
    right = c + 1 < len(row) and row[c + 1] == "="
    if left and right:
        return FLOAT_MID
    if right:
        return FLOAT_LEFT
    if left:
        return FLOAT_RIGHT
    return FLOAT_SINGLE


# --- blocks, platforms and spikes -------------------------------------------
def place_blocks(name, header, g, add, objects):
    """Adds the blocks, platforms, spikes and their marks; returns the secret-area cover's tile ids."""
    h, w = len(g), len(g[0])
    secret = [0] * (w * h)

    def prop(key_and_name, kind):
        if not key_and_name or key_and_name[0] not in header:
            return []
        key, pname = key_and_name
        try:
            value = float(header[key])
        except ValueError:
            raise SystemExit(f"{name}: header {key} must be a number, found {header[key]!r}")
        return [{"name": pname, "type": "float", "value": value}]

    def point(label, c, r, fx=0.5, fy=0.0):
        add("Mark", (c + fx) * TILE, (r + fy) * TILE, obj_name=label)
        o = objects[-1]
        del o["type"]  # a plain point: a turning mark or a centre
        return o["id"]

    def ref(pname, oid):
        return {"name": pname, "type": "object", "value": oid}

    def find_in_row(r, c, step, ch):
        cc = c + step
        while 0 <= cc < w and g[r][cc] != ch:
            cc += step
        return cc if 0 <= cc < w else None

    def find_in_col(r, c, step, ch):
        rr = r + step
        while 0 <= rr < h and g[rr][c] != ch:
            rr += step
        return rr if 0 <= rr < h else None

    # A room under the cover: what lies between cover cells on a row, with cover right above it, is
    # hidden too (air, coins, pickups); its tiles are picked as if it were cover. Ground ends a run.
    covered = [list(row) for row in g]
    for r in range(h):
        c = 0
        while c < w:
            if covered[r][c] != SECRET:
                c += 1
                continue
            end = c + 1
            while end < w and covered[r][end] not in SECRET + "#=" and g[r][end] not in SOLID:
                end += 1
            run = range(c + 1, end)
            if end < w and covered[r][end] == SECRET and run and r > 0 and \
                    all(covered[r - 1][k] == SECRET for k in run):
                for k in run:
                    covered[r][k] = SECRET
            c = end
    covered = ["".join(row) for row in covered]
    centres = [(c, r) for r in range(h) for c in range(w) if g[r][c] == "+"]
    centre_ids = {}
    for r in range(h):
        c = 0
        while c < w:
            ch = g[r][c]
            if covered[r][c] == SECRET:
                secret[r * w + c] = ground_tile(covered, c, r) + 1
            if ch in BLOCKS:
                kind, fx, fy, tuning = BLOCKS[ch]
                add(kind, (c + fx) * TILE, (r + fy) * TILE, prop(tuning, kind) or None)
            if ch not in RUNS:
                c += 1
                continue
            kind, size, tuning = RUNS[ch]
            run = 0
            while c + run < w and g[r][c + run] == ch:
                run += 1
            if run % size:
                raise SystemExit(f"{name}: a {kind} is {size} cells wide, found a run of {run} at row {r}, col {c}")
            for k in range(c, c + run, size):
                props = prop(tuning, kind)
                x, y = (k + size / 2) * TILE, r * TILE
                if ch == "-":
                    left, right = find_in_row(r, k, -1, "["), find_in_row(r, k + size - 1, 1, "]")
                    if left is None or right is None:
                        raise SystemExit(f"{name}: the horizontal platform at row {r}, col {k} needs a [ and a ] on its row")
                    # The marks are the outer edges of the [ and ] cells.
                    props += [ref("posA", point(f"{kind}{k}Left", left, r, 0.0, 0.5)),
                              ref("posB", point(f"{kind}{k}Right", right, r, 1.0, 0.5))]
                elif ch == "!":
                    up, down = find_in_col(r, k, -1, "'"), find_in_col(r, k, 1, ",")
                    if up is None or down is None:
                        raise SystemExit(f"{name}: the lift at row {r}, col {k} needs a ' above and a , below it")
                    # The lift's top rises to the top of the ' cell and sinks to the top of the , cell.
                    # (The lift turns when its point, 1/16 below its top, is half its height from a
                    # mark. It turns a step past the ledge at the top and short of it at the bottom,
                    # so the hero steps down onto it and down off it, never up against its edge.)
                    props += [ref("posA", point(f"{kind}{k}Top", k, up, 1.0, -0.22)),
                              ref("posB", point(f"{kind}{k}Bottom", k, down, 1.0, 0.34))]
                elif ch == "@":
                    if not centres:
                        raise SystemExit(f"{name}: the circling platform at row {r}, col {k} needs a + for its centre")
                    cc, cr = min(centres, key=lambda p: (p[0] + 0.5 - (k + size / 2)) ** 2 + (p[1] - r) ** 2)
                    if (cc, cr) not in centre_ids:
                        centre_ids[(cc, cr)] = point(f"Centre{cc}_{cr}", cc, cr, 0.5, 0.0)
                    radius = (((cc + 0.5) - (k + size / 2)) ** 2 + (cr - r) ** 2) ** 0.5
                    props += [ref("rotationCenter", centre_ids[(cc, cr)]),
                              {"name": "rotationRadius", "type": "float", "value": round(radius, 3)}]
                add(kind, x, y, props or None)
            c += run
    return secret
# --- end of blocks, platforms and spikes ------------------------------------


def build(name, check_only=False):
    """Writes the map of the layout `name`; with check_only, returns the problems instead: what the
    hero cannot reach and a map file that differs from what its layout builds."""
    header, g, w = read_layout(os.path.join(LAYOUTS, name + ".txt"))
    h = len(g)
    problems = [] if "output" in header else reach.check(name, g)  # showcases are not played through
    ground, decor, objects = [0] * (w * h), [0] * (w * h), []
    counts = {}

    def add(kind, x, y, props=None, obj_name=None):
        oid = len(objects) + 1
        counts[kind] = counts.get(kind, 0) + 1
        o = {"id": oid, "name": obj_name or f"{kind}{counts[kind]}", "type": kind, "x": round(x, 2),
             "y": round(y, 2), "width": 0, "height": 0, "rotation": 0, "visible": True, "point": True}
        if props:
            o["properties"] = props
        objects.append(o)

    for r in range(h):
        for c in range(w):
            ch = g[r][c]
            i = r * w + c
            if ch == "#":
                ground[i] = ground_tile(g, c, r) + 1
            elif ch in SLOPES:
                ground[i] = SLOPES[ch] + 1
            elif ch == "=":
                ground[i] = float_tile(g, c, r) + 1
            elif ch in DECOR:
                decor[i] = (GROUND_TILES + 1 + DECOR[ch]) | (FLIP_H if ch == "v" else 0)
            elif ch in OBJECTS:
                kind, fx, fy = OBJECTS[ch]
                props = None
                if kind == "Chest":
                    props = [{"name": "Pickup:Chest.chestTypeDefData", "type": "string",
                              "value": "catalogues/chests.json#" + header.get("chest", "0")}]
                    if "chestArt" in header:
                        props.append({"name": "Art:SpriteRenderer.sprite", "type": "string",
                                      "value": header["chestArt"]})
                add(kind, (c + fx) * TILE, (r + fy) * TILE, props,
                    obj_name="Player" if kind == "Hero" else None)
            elif ch in GROUND_ENEMIES:
                add(GROUND_ENEMIES[ch], (c + 0.5) * TILE, (r + 0.98) * TILE)
            elif ch in FLYERS:
                kind = FLYERS[ch]
                left, right = flyer_marks(g, name, c, r)
                marks = []
                for col, mark in ((left, "posA"), (right, "posB")):
                    add("", (col + 0.5) * TILE, (r + 0.5) * TILE, obj_name=f"{kind}{counts.get(kind, 0) + 1}.{mark}")
                    marks.append({"name": f"Patrol/Enemy:{kind}.{mark}", "type": "object", "value": objects[-1]["id"]})
                add(kind, (c + 0.5) * TILE, (r + 0.5) * TILE, marks)
            elif ch in HAZARDS:
                kind, fx, fy = HAZARDS[ch]
                add(kind, (c + fx) * TILE, (r + fy) * TILE)
            elif ch == "W":
                # The pool's top-left cell: the pool is 4 wide and 2 deep, its point at the top middle.
                add(AREAS["W"], (c + 2) * TILE, r * TILE)
            elif ch == "^" and (c == 0 or g[r][c - 1] != "^"):
                run = 0
                while c + run < w and g[r][c + run] == "^":
                    run += 1
                if run % 3:
                    raise SystemExit(f"{name}: fall zones are 3 cells wide, found a run of {run} at row {r}, col {c}")
                # Thorns sit on the pit floor: the zone's box spans the lower 0.8 of the cell.
                for k in range(0, run, 3):
                    add(AREAS["^"], (c + k + 1.5) * TILE, (r + 0.5) * TILE)
            elif ch in BLOCKS or ch in RUNS or ch == SECRET or ch in MARKS:
                pass  # blocks, platforms and spikes: below
    secret = place_blocks(name, header, g, add, objects)
    # --- Hazards and ambient creatures: their setup lines, paths as polylines ---
    def add_path(owner, cells):
        (c0, r0) = cells[0]
        x0, y0 = (c0 + 0.5) * TILE, (r0 + 0.5) * TILE
        oid = len(objects) + 1
        objects.append({"id": oid, "name": owner + " path", "type": "", "x": x0, "y": y0, "width": 0, "height": 0,
                        "rotation": 0, "visible": True,
                        "polyline": [{"x": (c + 0.5) * TILE - x0, "y": (r + 0.5) * TILE - y0} for c, r in cells]})
        return oid

    for obj in list(objects):
        if obj.get("type") in HAZARD_TARGET:
            cell = (int(obj["x"] // TILE), int((obj["y"] - 1) // TILE))  # floor-placed ones sit on the cell below
            setup = header.get(obj["name"])
            print(f"  {obj['name']} at {cell[0]},{cell[1]}" + (f": {setup}" if setup else ""))
            if setup:
                setup_hazard(obj["name"], obj["type"], obj, parse_setup(setup), add_path)
    for key in header:
        if any(key.startswith(kind) for kind in HAZARD_TARGET) and not any(o.get("name") == key for o in objects):
            raise SystemExit(f"{name}: set-up line for {key}, which the layout does not have")
    # --- end of hazards and ambient creatures ---
    if counts.get("Hero") != 1:
        raise SystemExit(f"{name}: needs exactly one hero start 'P'")
    route = route_steps(name, header.get("route", ""), w, len(objects) + 1,
                        next(o["y"] for o in objects if o["type"] == "Hero"))

    look = header.get("look", "meadow")
    if look not in LOOKS:
        raise SystemExit(f"{name}: look is one of {', '.join(LOOKS)}, found {look!r}")
    tileset, backdrop = LOOKS[look]
    tilesets = [{"firstgid": 1, "source": tileset},
                {"firstgid": GROUND_TILES + 1, "source": "../art/decor/decor.tsj"}]
    settings = {"gravity": [0, -9.81], "mapBounds": [0, 0, w, h]}
    include = header.get("include", "scenes/parts/LevelCommon.json,scenes/parts/LevelHUD.json") + "," + backdrop
    m = {
        "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
        "renderorder": "right-down", "infinite": False, "width": w, "height": h,
        "tilewidth": TILE, "tileheight": TILE, "nextlayerid": 4, "nextobjectid": len(objects) + 1,
        "properties": [{"name": "include", "type": "string", "value": include},
                       {"name": "settings", "type": "string", "value": json.dumps(settings)},
                       {"name": "title", "type": "string", "value": header.get("title", name)}],
        "tilesets": tilesets,
        "layers": [
            {"id": 1, "name": "Decor", "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": decor,
             "properties": [{"name": "sortingLayer", "type": "string", "value": "Decoration"}]},
            {"id": 2, "name": "Ground", "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": ground,
             "properties": [{"name": "solid", "type": "bool", "value": True},
                            {"name": "sortingLayer", "type": "string", "value": "Ground"}]},
            {"id": 3, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
             "opacity": 1, "visible": True, "objects": objects},
        ],
    }
    next_layer = 4
    if any(secret):
        # The cover is drawn over what it hides, so it comes after the objects.
        m["layers"].append(
            {"id": next_layer, "name": "SecretArea", "type": "tilelayer", "class": AREAS[SECRET], "width": w,
             "height": h, "x": 0, "y": 0, "opacity": 1, "visible": True, "data": secret,
             "properties": [{"name": "solid", "type": "bool", "value": True},
                            {"name": "layer", "type": "string", "value": "SecretArea"},
                            {"name": "sortingLayer", "type": "string", "value": "Foreground"}]})
        next_layer += 1
    if route:
        m["layers"].append({"id": next_layer, "name": "Route", "type": "objectgroup", "draworder": "index", "x": 0,
                            "y": 0, "opacity": 1, "visible": True, "objects": route})
        next_layer += 1
        m["nextobjectid"] = len(objects) + len(route) + 1
    m["nextlayerid"] = next_layer
    # Tile rows one per line, so the map file stays readable in a diff.
    rows_of = {}
    for layer in m["layers"]:
        if "data" in layer:
            mark = "@rows%d@" % layer["id"]
            rows_of[mark] = layer["data"]
            layer["data"] = mark
    text = json.dumps(m, indent=1)
    for mark, data in rows_of.items():
        rows = [", ".join(str(v) for v in data[r * w:(r + 1) * w]) for r in range(h)]
        text = text.replace('"%s"' % mark, "[\n   " + ",\n   ".join(rows) + "]")
    out_dir = os.path.join(ROOT, "data", header["output"]) if "output" in header else OUT
    path = os.path.join(out_dir, name + ".tmj")
    if check_only:
        on_disk = open(path).read() if os.path.exists(path) else None
        if on_disk != text + "\n":
            problems.append(f"{name}: {os.path.relpath(path, ROOT)} is not what its layout builds; run the builder")
        return problems
    if problems:
        raise SystemExit("\n".join(problems))
    with open(path, "w") as f:
        f.write(text + "\n")
    summary = ", ".join(f"{k} {v}" for k, v in sorted(counts.items()) if k)
    print(f"{name}: {w}x{h}; {summary}")
    return []


def placeable_kinds():
    """Every kind of object a layout can place, with the character that places it."""
    kinds = {kind: ch for ch, (kind, *_) in OBJECTS.items()}
    for table in (GROUND_ENEMIES, FLYERS):
        kinds.update({kind: ch for ch, kind in table.items()})
    for table in (HAZARDS, BLOCKS, RUNS):
        kinds.update({value[0]: ch for ch, value in table.items()})
    kinds.update({kind: ch for ch, kind in AREAS.items()})
    return kinds


def kinds_in_levels(folder):
    """Which regular levels (Level_N maps in the folder) hold each kind: objects by class, layers by class."""
    found = {}
    for file in sorted(os.listdir(folder)):
        if not (file.startswith("Level_") and file.endswith(".tmj")):
            continue
        with open(os.path.join(folder, file)) as f:
            m = json.load(f)
        for layer in m.get("layers", []):
            classes = [o.get("type") for o in layer.get("objects", [])] + [layer.get("class")]
            for cls in filter(None, classes):
                found.setdefault(cls, set()).add(file[:-4])
    return found


def kind_problems(folder, least=2):
    """A text for each kind the levels in the folder use fewer than `least` times."""
    found, problems = kinds_in_levels(folder), []
    for kind, ch in sorted(placeable_kinds().items()):
        levels = sorted(found.get(kind, ()), key=lambda n: int(n.split("_")[1]))
        if len(levels) < least:
            where = ", ".join(levels) if levels else "no level"
            problems.append(f"{kind} ('{ch}') is in {len(levels)} level(s) ({where}); every kind is in {least} at least")
    return problems


def main():
    args = sys.argv[1:]
    if "--kinds" in args:
        problems = kind_problems(OUT)
        for p in problems:
            print(p)
        print(f"{len(placeable_kinds())} kinds checked, {len(problems)} problems")
        sys.exit(1 if problems else 0)
    check_only = "--check" in args
    names = [a for a in args if a != "--check"] or sorted(f[:-4] for f in os.listdir(LAYOUTS) if f.endswith(".txt"))
    problems = []
    for n in names:
        if check_only:
            with contextlib.redirect_stdout(open(os.devnull, "w")):
                problems += build(n, check_only=True)
        else:
            build(n)
    for p in problems:
        print(p)
    if check_only:
        print(f"{len(names)} layouts checked, {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
