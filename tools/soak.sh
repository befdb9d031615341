#!/usr/bin/env bash
# Plays random input through every scene on the sanitizer build (the fuzz
# preset: clang with ASan and UBSan) for the given minutes: each run starts a
# scene (the map, the pets and card screens, every level and showcase), taps,
# drags and presses keys at random for a while, and must end cleanly with no
# sanitizer report. The saves stay in one data folder for the whole soak, so
# what one run saved is what the next one loads. Prints the resident memory
# of each run a second after its start and at its end.
# The scenes take turns, so every one of them is visited within the minutes:
# each run gets an equal share of the time left for the scenes still to come
# in the round, turned into frames by the speed of the runs so far.
#   tools/soak.sh MINUTES [SEED]
# SOAK_FRAMES fixes the frames of one run instead; SOAK_JOBS sets the build's
# parallelism (default 3). Logs of failed runs stay in build/fuzz/soak/.
set -uo pipefail
minutes="${1:?usage: tools/soak.sh MINUTES [SEED]}"
seed="${2:-1}"
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null || exit 2
cmake --build --preset fuzz -j "${SOAK_JOBS:-3}" --target tamberlo >/dev/null || exit 2
game=build/fuzz/app/tamberlo
out=build/fuzz/soak
rm -rf "$out"
mkdir -p "$out/data"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=99${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

scenes=(DashboardScene PetsScene CardSetsScene)
for f in data/levels/*.tmj data/scenes/*.tmj; do scenes+=("$(basename "$f" .tmj)"); done

# script FILE SEED FRAMES: random keys held and let go, taps and drags.
script() {
  python3 - "$1" "$2" "$3" <<'EOF'
import json, random, sys
path, seed, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
keys = ["LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Space", "Escape", "Return", "Backspace", "P"]
held, events, frame = set(), [], 0
while True:
    frame += rng.randint(1, 30)
    if frame >= frames:
        break
    r = rng.random()
    if r < 0.55:
        k = rng.choice(keys[:5] if rng.random() < 0.9 else keys)
        events.append({"frame": frame, "key": k, "up" if k in held else "down": True})
        held.symmetric_difference_update({k})
    else:
        x, y = rng.uniform(0, 1280), rng.uniform(0, 720)
        events.append({"frame": frame, "pointer": "down", "x": x, "y": y})
        for _ in range(rng.randint(0, 3)):
            frame += 1
            x, y = x + rng.uniform(-80, 80), y + rng.uniform(-80, 80)
            events.append({"frame": frame, "pointer": "move", "x": x, "y": y})
        frame += rng.randint(1, 10)
        events.append({"frame": frame, "pointer": "up", "x": x, "y": y})
json.dump(events, open(path, "w"))
EOF
}

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

now() { date +%s%N; }
deadline=$(( $(now) + minutes * 60 * 1000000000 ))
runs=0
failed=0
visited=0
firstRss=""
lastRss=""
# The frames and nanoseconds of each clean run so far: a run costs its
# start-up and the script's making and checking (the same for every run)
# plus its frames, and the line fitted through them turns a run's share of
# the time into frames. The first run's guess is short, and no run gets more
# than four times the longest clean one.
costs="$out/costs"
: >"$costs"
longest=300
framesFor() {  # framesFor SCENES_LEFT_IN_THE_ROUND
  if [ -n "${SOAK_FRAMES:-}" ]; then echo "$SOAK_FRAMES"; return; fi
  local share=$(( (deadline - $(now)) / $1 ))
  awk -v share="$share" -v longest="$longest" '
    { n++; sf += $1; st += $2; sff += $1 * $1; sft += $1 * $2 }
    END {
      f = 300
      if (n > 0) {
        d = n * sff - sf * sf
        b = d > 0 ? (n * sft - sf * st) / d : 0
        a = d > 0 ? (st - b * sf) / n : 0
        if (b <= 0) { b = st / sf; a = 0 }  # one length of run only: all of it counts as frames
        f = (share - a) / b
      }
      if (f > longest * 4) f = longest * 4
      if (f < 60) f = 60
      printf "%d\n", f
    }' "$costs"
}
while [ "$(now)" -lt $deadline ]; do
  left=${#scenes[@]}
  for scene in "${scenes[@]}"; do
    [ "$(now)" -lt $deadline ] || break
    runs=$((runs + 1))
    [ $runs -gt ${#scenes[@]} ] || visited=$runs
    n=$((seed * 100000 + runs))
    frames=$(framesFor $left)
    left=$((left - 1))
    began=$(now)
    script "$out/input.json" "$n" "$frames"
    "$game" --headless --scene "$scene" --frames "$frames" --input "$out/input.json" \
      --data-dir "$out/data" --seed "$n" >"$out/run.log" 2>&1 &
    pid=$!
    sleep 1
    start=$(rss $pid)
    end=$start
    while kill -0 $pid 2>/dev/null; do
      now=$(rss $pid)
      [ -z "$now" ] || end=$now
      sleep 0.5
    done
    wait $pid
    status=$?
    [ -n "$firstRss" ] || firstRss=$start
    [ -z "$end" ] || lastRss=$end
    if [ $status -ne 0 ] || grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$out/run.log"; then
      failed=$((failed + 1))
      cp "$out/run.log" "$out/failed-$runs-$scene.log"
      cp "$out/input.json" "$out/failed-$runs-$scene.input.json"
      printf 'FAILED  %-16s seed %-9s %5s frames, status %s (see %s)\n' "$scene" "$n" "$frames" "$status" \
        "$out/failed-$runs-$scene.log"
    else
      echo "$frames $(( $(now) - began ))" >>"$costs"
      [ $frames -le $longest ] || longest=$frames
      printf 'ok      %-16s seed %-9s %5s frames, RSS %6s kB at 1 s, %6s kB at the end\n' "$scene" "$n" "$frames" \
        "${start:-?}" "${end:-?}"
    fi
  done
done
echo "$runs runs in $minutes min, $visited of ${#scenes[@]} scenes visited, $failed failed;" \
  "RSS ${firstRss:-?} kB in the first run, ${lastRss:-?} kB at the end of the last"
[ $failed -eq 0 ] && [ $visited -eq ${#scenes[@]} ]
