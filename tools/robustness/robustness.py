#!/usr/bin/env python3
"""Runs the game against damaged, hostile and failing inputs and prints a
table of cases and outcomes. Every input is made in a scratch folder; the
game binary is run as a player would run it (headless).

  robustness.py GAME SAVE_INSPECT [--kills N] [--jobs N] [--only GROUP,...]

A case passes when the game ends with a clear message (an exit status of 0,
1 or 3 and, where something was wrong, a line naming the file) and nothing
that had been saved is lost: a record the game could not read is kept aside
byte for byte and replaced by its backup when there is one, every other
record reads as before, and after a kill the level's record and the wallet
agree with one side of the level's end.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "data"
PLAY = ROOT / "tests/fixtures/levels_content/Level_1_play.json"
FIXTURES = ROOT / "tests/fixtures/saves"
RECORDS = ["gdt", "pldt", "petdt", "setdt", "carddt"]
# A crash, an abort or a sanitizer's report, in what the game printed.
CRASH = re.compile(r"AddressSanitizer|runtime error:|LeakSanitizer|terminate called|Assertion .* failed|"
                   r"Segmentation fault|core dumped")

args = None
scratch = None


class Result:
    def __init__(self, group, case, ok, outcome):
        self.group, self.case, self.ok, self.outcome = group, case, ok, outcome


def env():
    e = dict(os.environ)
    e["XDG_STATE_HOME"] = str(scratch / "state")
    e["XDG_DATA_HOME"] = str(scratch / "xdg-data")
    e.setdefault("SDL_AUDIODRIVER", "dummy")
    return e


def run(data_dir, *extra, frames=5, scene="DashboardScene", assets=None, prefix=(), timeout=300):
    cmd = list(prefix) + [args.game, "--headless", "--frames", str(frames), "--scene", scene]
    if data_dir is not None:
        cmd += ["--data-dir", str(data_dir)]
    if assets:
        cmd += ["--assets", str(assets)]
    cmd += list(extra)
    try:
        p = subprocess.run(cmd, env=env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as t:
        return "timeout", (t.stdout or b"").decode("utf-8", "replace")


def crashed(rc, text):
    return rc not in (0, 1, 3) or bool(CRASH.search(text))


def inspect(path):
    """What a record holds, or None when it cannot be read."""
    p = subprocess.run([args.inspect, str(path)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        return None
    return p.stdout.decode("utf-8", "replace").split("\n", 1)[-1]


def records(d):
    return {r: inspect(d / r) for r in RECORDS if (d / r).exists()}


def fresh(name):
    d = Path(tempfile.mkdtemp(prefix=name + "-", dir=scratch))
    return d


def copy_dir(src, name):
    d = fresh(name)
    shutil.rmtree(d)
    shutil.copytree(src, d, symlinks=True)
    for f in ["lock", "tamberlo.log", "tamberlo.log.1"]:
        (d / f).unlink(missing_ok=True)
    return d


def pass_level(d, **kw):
    return run(d, "--input", str(PLAY), scene="Level_1", frames=1000, **kw)


def baseline():
    """A data folder after two passes of level 1, every record with a backup
    that differs from it where the game writes it twice."""
    d = scratch / "baseline"
    d.mkdir()
    for _ in range(2):
        rc, out = pass_level(d)
        if rc != 0:
            sys.exit("the baseline play of Level_1 failed:\n" + out)
    shutil.copy(FIXTURES / "carddt-owned", d / "carddt")
    shutil.copy(FIXTURES / "carddt-empty", d / "carddt.bak")
    for r in RECORDS:
        if not (d / (r + ".bak")).exists():
            shutil.copy(d / r, d / (r + ".bak"))
    rc, out = run(d)  # the start reads every record once
    if rc != 0 or "could not be read" in out:
        sys.exit("the baseline folder does not start cleanly:\n" + out)
    g = inspect(d / "gdt")
    if not g or "passed 2" not in g:
        sys.exit("the baseline play did not pass Level_1 twice:\n" + str(g))
    return d


# ---------------------------------------------------------------- damage

def damages(data, rng):
    """(name, bytes or None for 'a folder in its place') for one file."""
    n = len(data)
    out = [("empty", b""), ("1 byte", data[:1]), ("16 bytes", data[:16]), ("half", data[: n // 2]),
           ("one byte short", data[:-1])]
    for i in range(8):
        pos = rng.randrange(n)
        b = bytearray(data)
        b[pos] ^= 1 << rng.randrange(8)
        out.append((f"bit flip at {pos}", bytes(b)))
    out += [("random bytes, same size", rng.randbytes(n)), ("64 random bytes", rng.randbytes(64)),
            ("1 MB of random bytes", rng.randbytes(1 << 20)), ("text", b"hello, world\n"),
            ("header then junk", data[:24] + rng.randbytes(200)), ("junk appended", data + rng.randbytes(40)),
            ("a folder in its place", None)]
    return out


def put(path, content):
    if path.is_dir():
        shutil.rmtree(path)
    elif path.exists():
        path.unlink()
    if content is None:
        path.mkdir()
        (path / "x").write_bytes(b"x")
    else:
        path.write_bytes(content)


def kept_aside(d, name, content):
    for f in d.glob(name + ".damaged-*"):
        if content is None and f.is_dir():
            return True
        if content is not None and f.is_file() and f.read_bytes() == content:
            return True
    return False


def damaged_save(base, name, what, content, backup_too):
    """One record damaged (and its backup with it): the start says so, keeps
    the damaged bytes and uses the backup, else the default record."""
    d = copy_dir(base, "save")
    before = records(d)
    backup_before = inspect(d / (name + ".bak"))
    put(d / name, content)
    if backup_too:
        put(d / (name + ".bak"), content)
    readable = content is not None and inspect(d / name) is not None
    rc, out = run(d)
    problems = []
    if crashed(rc, out) or rc != 0:
        problems.append(f"exit {rc}")
    if readable:
        outcome = "read as it is (the damage leaves a valid record)"
    elif content is None:
        # Not a damaged file but one the game cannot read or replace: it is
        # told and left as it is, and so is every other record.
        outcome = "told it cannot be read, left as it is"
        if not re.search(rf"cannot read \S*/{name}\b", out):
            problems.append("no message naming the file")
        if not (d / name).is_dir():
            problems.append("the folder was removed")
        now = records(d)
        for r, v in before.items():
            if r != name and now.get(r) != v:
                problems.append(f"{r} changed")
    else:
        outcome = "told, restored the backup" if not backup_too else "told, started again, copies kept"
        if f"{name} could not be read" not in out:
            problems.append("no message naming the file")
        if not kept_aside(d, name, content):
            problems.append("damaged bytes not kept aside")
        now = records(d)
        if not backup_too and now.get(name) != backup_before:
            problems.append("backup not restored")
        if backup_too and now.get(name) is None:
            problems.append("no readable record after the start")
        for r, v in before.items():
            if r != name and now.get(r) != v:
                problems.append(f"{r} changed")
    label = f"{name}{' and backup' if backup_too else ''}: {what}"
    return Result("damaged save files", label, not problems, "; ".join(problems) or outcome)


def group_saves(base, rng):
    jobs = []
    for name in RECORDS:
        data = (base / name).read_bytes()
        for what, content in damages(data, rng):
            jobs.append((name, what, content, False))
        for what, content in damages(data, rng)[:5]:
            jobs.append((name, what, content, True))
    return parallel(lambda j: damaged_save(base, *j), jobs)


# ---------------------------------------------------------------- preferences

def preference_files(good):
    text = json.dumps(good)
    deep = "[" * 100000 + "]" * 100000
    cases = [("empty", ""), ("truncated", text[: len(text) // 2]), ("one byte short", text[:-1]), ("not JSON", "hello"),
             ("a number", "42"), ("a list", "[1, 2, 3]"), ("null", "null"), ("a string", '"x"'),
             ("deep nesting", deep), ("deep nesting in a value", '{"Sound": ' + deep + "}"),
             ("NUL bytes", "\0" * 64), ("invalid UTF-8", '{"\xff\xfe": 1}'), ("1 MB of spaces", " " * (1 << 20)),
             ("duplicate keys", '{"Sound": 1, "Sound": 0}'), ("trailing comma", text[:-1] + ",}"),
             ("a comment", "// prefs\n" + text)]
    for value in ["1e39", "-1e39", "1e400", "NaN", "Infinity", "-Infinity", "9223372036854775808",
                  "-9223372036854775809", "1e308", "true", "null", '"text"', "[]", "{}", '"' + "x" * 100000 + '"']:
        for key in list(good)[:1] or ["Sound"]:
            cases.append((f"{key} = {value[:24]}", text[:-1] + (", " if good else "") + f'"{key}x": 0, "{key}": {value}}}'))
    cases += [("a key of 100000 characters", '{"' + "k" * 100000 + '": 1}'),
              ("100000 keys", "{" + ", ".join(f'"k{i}": {i}' for i in range(100000)) + "}"),
              ("a folder in its place", None)]
    return cases


def broken_preferences(base, what, content):
    d = copy_dir(base, "prefs")
    good = (d / "preferences.json.bak").read_text()
    prefs = d / "preferences.json"
    if content is None:
        put(prefs, None)
    else:
        prefs.write_bytes(content.encode("utf-8", "surrogateescape") if isinstance(content, str) else content)
    rc, out = run(d)
    problems = []
    if crashed(rc, out) or rc != 0:
        problems.append(f"exit {rc}")
    if content is None:
        # One the game cannot read or replace: told, and the backup kept.
        if "cannot read " + str(prefs) not in out:
            problems.append("no message naming the file")
        if (d / "preferences.json.bak").read_text() != good:
            problems.append("the backup changed")
        return Result("broken preference files", what, not problems,
                      "; ".join(problems) or "told it cannot be read, backup kept")
    # What the game keeps must load again: a second start finds its settings.
    rc2, out2 = run(d)
    if crashed(rc2, out2) or rc2 != 0:
        problems.append(f"second start exit {rc2}")
    try:
        kept = json.loads((d / "preferences.json").read_text())
        if not isinstance(kept, dict):
            problems.append("preferences.json is not an object")
    except (OSError, ValueError) as e:
        problems.append(f"preferences.json does not load after the start ({e.__class__.__name__})")
        kept = None
    try:
        backup = json.loads((d / "preferences.json.bak").read_text())
    except (OSError, ValueError):
        problems.append("the backup no longer loads")
        backup = None
    told = "preferences" in out and ("could not be read" in out or "refused" in out or "damaged" in out
                                     or "out of range" in out or "ignored" in out or "cannot" in out)
    rejected = list(d.glob("preferences.json.damaged-*"))
    good_keys = json.loads(good)
    if kept is not None and isinstance(kept, dict):
        lost = [k for k, v in good_keys.items() if k not in kept and (backup or {}).get(k) != v]
        if lost and (rejected or told):
            problems.append("settings of the backup lost: " + ", ".join(lost))
    outcome = "told, backup used" if (rejected or told) else "read (the file is valid)"
    if not (rejected or told):
        try:
            json.loads(content or "")
        except (ValueError, TypeError):
            problems.append("a file that is not JSON read silently")
    return Result("broken preference files", what, not problems, "; ".join(problems) or outcome)


def group_preferences(base):
    good = json.loads((base / "preferences.json").read_text())
    return parallel(lambda c: broken_preferences(base, *c), preference_files(good))


# ---------------------------------------------------------------- designer files

def assets_with(rel, content):
    """data/ as folders of links to its files, but for one file changed (the
    game's prefab index does not follow linked folders)."""
    a = fresh("assets")
    for top, dirs, files in os.walk(DATA):
        here = a / Path(top).relative_to(DATA)
        here.mkdir(exist_ok=True)
        for f in files:
            (here / f).symlink_to(Path(top) / f)
    target = a / rel
    target.unlink(missing_ok=True)
    target.write_bytes(content)
    return a


def json_edits(text, rng):
    """Broken forms of one JSON file: syntax, huge and non-finite numbers, deep nesting."""
    deep = "[" * 100000 + "]" * 100000
    out = [("empty", b""), ("truncated", text[: len(text) // 2].encode()), ("not JSON", b"hello"),
           ("a list", b"[]"), ("random bytes", rng.randbytes(512))]
    nums = [m for m in re.finditer(r'(?<=[:\[, ])-?\d+(\.\d+)?(?=[,\]} \n])', text)]
    if nums:
        m = nums[len(nums) // 2]
        for v in ["1e300", "-1e300", "1e999", "2147483648", "NaN"]:
            out.append((f"a number set to {v}", (text[: m.start()] + v + text[m.end():]).encode()))
    strs = [m for m in re.finditer(r'"([^"\\]{1,40})"(?=\s*[,}\]])', text)]
    if strs:
        m = strs[len(strs) // 2]
        out.append(("a string set to 100000 characters", (text[: m.start()] + '"' + "x" * 100000 + '"' + text[m.end():]).encode()))
        out.append(("a string set to a number", (text[: m.start()] + "7" + text[m.end():]).encode()))
        out.append(("control bytes in a string", (text[: m.start()] + '"\\u0000\\u001b[31m\x01"' + text[m.end():]).encode("utf-8", "replace")))
    out.append(("deep nesting", deep.encode()))
    brace = text.find("{", 1)
    if brace > 0:
        out.append(("deep nesting inside", (text[:brace] + '{"x": ' + deep + "}, " + text[brace:]).encode()))
    return out


def designer_files(rng):
    """(file under data/, scene to start, [(what, bytes)])."""
    level = (DATA / "levels/Level_1.tmj").read_text()
    out = [("levels/Level_1.tmj", "Level_1", json_edits(level, rng))]
    lvl = json.loads(level)

    def with_object(edit):
        d = json.loads(level)
        for layer in d.get("layers", []):
            if layer.get("type") == "objectgroup" and layer.get("objects"):
                edit(layer["objects"][0])
                break
        return json.dumps(d).encode()

    out[0][2].extend([
        ("an object at x = 1e300", with_object(lambda o: o.update(x=1e300))),
        ("an object 1e30 wide", with_object(lambda o: o.update(width=1e30))),
        ("an object with a negative size", with_object(lambda o: o.update(width=-5, height=-5))),
        ("100000 nested layer groups", json.dumps({**lvl, "layers": "@"}).replace(
            '"@"', '[{"type": "group", "name": "g", "layers": ' * 100000 + "[]" + "}]" * 100000).encode()),
        ("a map 1e9 tiles wide", json.dumps({**lvl, "width": 1000000000}).encode()),
    ])
    prefab = "prefabs/level/Door.json"
    out.append((prefab, "Level_1", json_edits((DATA / prefab).read_text(), rng)))
    out[-1][2].append(("30000 nested children", (
        '{"name": "Door", "components": [], "children": ' + '[{"name": "c", "children": ' * 30000 + "[]" +
        "}]" * 30000 + "}").encode()))
    scene = "scenes/PetsScene.json"
    out.append((scene, "PetsScene", json_edits((DATA / scene).read_text(), rng)))
    for manifest in ["layers.json", "sorting_layers.json", "settings.json"]:
        out.append((manifest, "Level_1", json_edits((DATA / manifest).read_text(), rng)[:6]))
    catalogues = sorted((DATA / "catalogues").glob("*.json"))
    if catalogues:
        c = catalogues[0].relative_to(DATA)
        out.append((str(c), "DashboardScene", json_edits(catalogues[0].read_text(), rng)[:8]))
    svg = "art/map/button_pets.svg"  # drawn on the map
    if (DATA / svg).exists():
        t = (DATA / svg).read_text()
        out.append((svg, "DashboardScene", [
            ("empty", b""), ("not SVG", b"hello"), ("truncated", t[: len(t) // 2].encode()),
            ("100000 x 100000", re.sub(r'<svg', '<svg width="100000" height="100000"', t, count=1).encode()),
            ("size 1e300", b'<svg xmlns="http://www.w3.org/2000/svg" width="1e300" height="1e300"/>'),
            ("negative size", b'<svg xmlns="http://www.w3.org/2000/svg" width="-10" height="-10"/>'),
            ("random bytes", rng.randbytes(4096))]))
    sounds = sorted((DATA / "audio").rglob("*.json"))
    if sounds:
        s = sounds[0].relative_to(DATA)
        edits = json_edits(sounds[0].read_text(), rng)
        d = json.loads(sounds[0].read_text())
        for key in ("duration", "length", "seconds"):
            if isinstance(d, dict) and key in d:
                edits.append((f"{key} of a year", json.dumps({**d, key: 31536000}).encode()))
                edits.append((f"{key} of 1e300", json.dumps({**d, key: 1e300}).encode()))
        out.append((str(s), "DashboardScene", edits))
    return out


def input_scripts(rng):
    play = PLAY.read_text()
    deep = "[" * 100000 + "]" * 100000
    return [("empty", b""), ("not JSON", b"hello"), ("truncated", play[: len(play) // 2].encode()),
            ("an object", b"{}"), ("a negative frame", b'[{"frame": -5, "key": "Space", "down": true}]'),
            ("frame 1e300", b'[{"frame": 1e300, "key": "Space", "down": true}]'),
            ("an unknown key", b'[{"frame": 1, "key": "NoSuchKey", "down": true}]'),
            ("a pointer at 1e300", b'[{"frame": 1, "pointer": "down", "x": 1e300, "y": -1e300}]'),
            ("deep nesting", deep.encode()), ("random bytes", rng.randbytes(1024)),
            ("a missing file", None)]


def designer_case(rel, scene, what, content):
    a = assets_with(rel, content)
    d = fresh("designer")
    rc, out = run(d, scene=scene, frames=30, assets=a)
    problems = []
    if crashed(rc, out):
        problems.append(f"crash, exit {rc}: " + (CRASH.search(out).group(0) if CRASH.search(out) else out[-200:]))
    # Refused: the message names the file, or the file whose use the change
    # broke (a sorting layer gone is told by the prefab that names it).
    name = Path(rel).name
    named = re.search(r"cannot load the game data: \S+\.(json|tmj|svg)", out)
    if rc == 1 and name not in out and not named:
        problems.append("the message does not name the file")
    outcome = "refused with a message naming the file" if rc == 1 else ("told, went on" if name in out else "runs")
    shutil.rmtree(a)
    return Result("broken designer files", f"{rel}: {what}", not problems, "; ".join(problems) or outcome)


def input_case(what, content):
    d = fresh("input")
    f = d.parent / (d.name + ".input.json")
    if content is not None:
        f.write_bytes(content)
    rc, out = run(d, "--input", str(f), scene="Level_1", frames=30)
    problems = []
    if crashed(rc, out):
        problems.append(f"crash, exit {rc}")
    elif rc != 0 and f.name not in out:
        problems.append(f"exit {rc} without naming the file")
    outcome = "refused with a message naming the file" if rc else "runs"
    return Result("broken designer files", f"--input script: {what}", not problems, "; ".join(problems) or outcome)


def group_designer(rng):
    jobs = [(rel, scene, what, content) for rel, scene, edits in designer_files(rng) for what, content in edits]
    results = parallel(lambda j: designer_case(*j), jobs)
    results += parallel(lambda j: input_case(*j), input_scripts(rng))
    return results


# ---------------------------------------------------------------- disks

def in_namespace(script):
    """Runs a shell script in a mount namespace of its own (as root there), so
    its mounts vanish with it."""
    p = subprocess.run(["unshare", "-rm", "--propagation", "private", "bash", "-c", script], env=env(),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return p.returncode, p.stdout.decode("utf-8", "replace")


def group_disks(base):
    results = []
    if subprocess.run(["unshare", "-rm", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        return [Result("disks", "read-only and full disk", False, "skipped: no mount namespace (unshare -rm)")]
    game, play = args.game, PLAY
    for label, script_tail in [
        ("read-only data directory, a level passed", "mount -o remount,ro $m"),
        ("full disk, a level passed", "dd if=/dev/zero of=$m/filler bs=4k 2>/dev/null; sync"),
    ]:
        m = fresh("mount")
        before = records(base)
        script = f"""set -u
m={m}
mount -t tmpfs -o size=2m tmpfs $m
cp -a {base}/. $m/
rm -f $m/lock
{script_tail}
{game} --headless --frames 1000 --scene Level_1 --input {play} --data-dir $m; echo "exit=$?"
for r in {' '.join(RECORDS)}; do echo "== $r"; {args.inspect} $m/$r | tail -n +2; done
echo "== end"
ls $m
"""
        rc, out = in_namespace(script)
        status = re.search(r"exit=(\d+)", out)
        status = int(status.group(1)) if status else None
        problems = []
        if status is None or crashed(status, out):
            problems.append(f"exit {status}")
        told = re.search(r"read-only|No space|cannot|could not|not saved", out, re.I)
        if not told:
            problems.append("no message")
        held = dict(re.findall(r"== (\w+)\n(.*?)(?=\n== )", out, re.S))
        for r in RECORDS:
            if before.get(r) and before[r].strip() != held.get(r, "").strip():
                # A full disk may still take a whole new record, if it reads.
                if "read-only" in label or not held.get(r, "").strip():
                    problems.append(f"{r} lost or changed")
        if ".damaged-" in out:
            problems.append("a record was put aside as damaged")
        outcome = f"exit {status}, told" if told else f"exit {status}"
        results.append(Result("disks", label, not problems, "; ".join(problems) or outcome + ", records intact"))
        shutil.rmtree(m, ignore_errors=True)
    # The disk fills up during the play, then has room again: the next start saves.
    m = fresh("mount")
    script = f"""set -u
m={m}
mount -t tmpfs -o size=2m tmpfs $m
cp -a {base}/. $m/
rm -f $m/lock
dd if=/dev/zero of=$m/filler bs=4k 2>/dev/null
{game} --headless --frames 1000 --scene Level_1 --input {play} --data-dir $m >/dev/null 2>&1
rm $m/filler
{game} --headless --frames 1000 --scene Level_1 --input {play} --data-dir $m; echo "exit=$?"
{args.inspect} $m/gdt
"""
    rc, out = in_namespace(script)
    ok = "exit=0" in out and "passed 3" in out
    results.append(Result("disks", "full disk, then room again: the next pass is saved", ok,
                          "saved" if ok else "not saved: " + out[-300:]))
    return results


# ---------------------------------------------------------------- two games

def group_instances(base):
    results = []
    d = copy_dir(base, "two")
    first = subprocess.Popen([args.game, "--headless", "--frames", "1000", "--scene", "Level_1", "--input", str(PLAY),
                              "--data-dir", str(d)], env=env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    time.sleep(1.5)
    rc, out = run(d, "--input", str(PLAY), scene="Level_1", frames=1000)
    first_out = first.communicate()[0].decode("utf-8", "replace")
    problems = []
    if rc != 3 or "already running" not in out:
        problems.append(f"second game: exit {rc}, {out.strip()[-120:]!r}")
    if first.returncode != 0 or crashed(first.returncode, first_out):
        problems.append(f"first game: exit {first.returncode}")
    g = inspect(d / "gdt") or ""
    if "passed 3" not in g:
        problems.append("the first game's pass was not saved")
    if "not saved" in first_out or "could not" in first_out:
        problems.append("the first game reports a failed save")
    results.append(Result("two games on one folder", "a second start while the first plays", not problems,
                          "; ".join(problems) or "second refused (exit 3, says it is running); first saved its pass"))
    # A lock left by a killed game does not block the next one.
    d = copy_dir(base, "stale")
    p = subprocess.Popen([args.game, "--headless", "--frames", "100000", "--scene", "DashboardScene",
                          "--data-dir", str(d)], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    p.send_signal(signal.SIGKILL)
    p.wait()
    rc, out = pass_level(d)
    ok = rc == 0 and "passed 3" in (inspect(d / "gdt") or "")
    results.append(Result("two games on one folder", "the lock of a killed game", ok,
                          "the next start plays and saves" if ok else f"exit {rc}: {out[-200:]}"))
    return results


# ---------------------------------------------------------------- kills

def parse_counts(d):
    g, p = inspect(d / "gdt"), inspect(d / "pldt")
    passes = re.search(r"level 1: .*? passed (\d+)", g or "")
    coins = re.search(r"coins (-?\d+)", p or "")
    return (int(passes.group(1)) if passes else None, int(coins.group(1)) if coins else None)


def kill_case(base, i, after_pass, pass_at, coins_per_pass):
    rng = random.Random(1000 + i)
    d = copy_dir(base, "kill")
    start_passes, start_coins = parse_counts(d)
    p = subprocess.Popen([args.game, "--headless", "--frames", "1000", "--scene", "Level_1", "--input", str(PLAY),
                          "--data-dir", str(d)], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    began = time.monotonic()
    if after_pass:
        # Right after the level's end starts its saves: the first record's
        # change shows, then a few milliseconds more at most.
        gdt = d / "gdt"
        stamp = gdt.stat().st_mtime_ns
        while p.poll() is None and time.monotonic() - began < 60:
            try:
                if gdt.stat().st_mtime_ns != stamp or any(d.glob("*.journal*")) or any(d.glob("*.tmp*")):
                    break
            except OSError:
                break
            time.sleep(0.0005)
        time.sleep(rng.uniform(0, 0.004))
    else:
        time.sleep(rng.uniform(0, pass_at * 1.1))
    p.send_signal(signal.SIGKILL)
    p.wait()
    rc, out = run(d)  # the next start
    passes, coins = parse_counts(d)
    problems = []
    if crashed(rc, out) or rc != 0:
        problems.append(f"next start exit {rc}")
    if "could not be read" in out or any(d.glob("*.damaged-*")):
        problems.append("a record found damaged")
    sides = {(start_passes, start_coins), (start_passes + 1, start_coins + coins_per_pass)}
    if (passes, coins) not in sides:
        problems.append(f"passes {passes}, coins {coins}: neither {sorted(sides)}")
    side = "after" if (passes, coins) == (start_passes + 1, start_coins + coins_per_pass) else "before"
    if "finishing the change interrupted" in out:
        side += " (its journal finished at the start)"
    label = f"{'right after the pass' if after_pass else 'at a random moment'} #{i}"
    shutil.rmtree(d, ignore_errors=True)
    return Result("kills", label, not problems, "; ".join(problems) or f"agrees, {side} the pass")


def group_kills(base):
    # How long a pass takes, and what it brings.
    d = copy_dir(base, "timing")
    p0, c0 = parse_counts(d)
    began = time.monotonic()
    p = subprocess.Popen([args.game, "--headless", "--frames", "1000", "--scene", "Level_1", "--input", str(PLAY),
                          "--data-dir", str(d)], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stamp = (d / "gdt").stat().st_mtime_ns
    pass_at = None
    while p.poll() is None:
        if pass_at is None and (d / "gdt").stat().st_mtime_ns != stamp:
            pass_at = time.monotonic() - began
        time.sleep(0.005)
    p1, c1 = parse_counts(d)
    if pass_at is None or p1 != p0 + 1:
        return [Result("kills", "timing run", False, "the scripted play did not pass the level")]
    n = args.kills
    jobs = [(i, i % 2 == 1, pass_at, c1 - c0) for i in range(n)]
    results = parallel(lambda j: kill_case(base, *j), jobs)
    return results


# ---------------------------------------------------------------- table

def parallel(fn, jobs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        return list(pool.map(fn, jobs))


def main():
    global args, scratch
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("inspect")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--only", default="saves,preferences,designer,disks,instances,kills")
    ap.add_argument("--verbose", action="store_true", help="a line for every case, not only the failed ones")
    args = ap.parse_args()
    args.game = str(Path(args.game).resolve())
    args.inspect = str(Path(args.inspect).resolve())
    scratch = Path(tempfile.mkdtemp(prefix="tamberlo-robustness-"))
    rng = random.Random(20261225)
    groups = args.only.split(",")
    try:
        base = baseline()
        results = []
        steps = {"saves": lambda: group_saves(base, rng), "preferences": lambda: group_preferences(base),
                 "designer": lambda: group_designer(rng), "disks": lambda: group_disks(base),
                 "instances": lambda: group_instances(base), "kills": lambda: group_kills(base)}
        for g in groups:
            t = time.monotonic()
            rs = steps[g]()
            results += rs
            print(f"-- {g}: {len(rs)} cases in {time.monotonic() - t:.0f} s", file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    width = max(len(r.case) for r in results)
    for r in results:
        if args.verbose or not r.ok:
            print(f"{'ok  ' if r.ok else 'FAIL'}  {r.group:26}  {r.case:{width}}  {r.outcome}")
    print()
    print(f"{'group':26}  {'cases':>5}  {'ok':>5}  outcomes")
    by_group = {}
    for r in results:
        by_group.setdefault(r.group, []).append(r)
    for g, rs in by_group.items():
        outcomes = {}
        for r in rs:
            key = r.outcome if r.ok else "FAILED: " + r.outcome.split(";")[0]
            key = re.sub(r"#\d+|\d+", "N", key) if r.group == "kills" else key
            outcomes[key] = outcomes.get(key, 0) + 1
        summary = "; ".join(f"{k} ({v})" for k, v in sorted(outcomes.items(), key=lambda kv: -kv[1]))
        print(f"{g:26}  {len(rs):5}  {sum(r.ok for r in rs):5}  {summary}")
    failed = sum(not r.ok for r in results)
    print(f"\n{len(results)} cases, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
