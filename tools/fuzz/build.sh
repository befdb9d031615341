#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan, UBSan and
# coverage, the build the suite also runs on in CI) and
# runs each over its corpus under a memory limit.
#   tools/fuzz/build.sh [--seconds N | --runs N | --build-only] [TARGET ...]
#     --seconds N   fuzz each target for N seconds (default 60)
#     --runs N      replay the corpus, then N new inputs per target (a bounded run)
#     TARGET        e.g. fuzz_tiled_map; default: every target
# Seeds come from data/ (levels, scenes, templates, pictures, sounds), the
# replay scripts of the level tests, tools/fuzz/seeds and, for the save
# reader, records written by the game (and by .NET when Mono is here). What
# the fuzzer adds stays in build/fuzz/corpus/TARGET; a crash is written to
# build/fuzz/artifacts/TARGET/ and ends the script with status 1.
# FUZZ_JOBS sets the build's parallelism (default 3), FUZZ_PARALLEL how many
# targets run at once (default 1), FUZZ_RSS_MB the memory limit of each.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
mode=seconds
amount=60
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) mode=seconds; amount="$2"; shift 2 ;;
    --runs) mode=runs; amount="$2"; shift 2 ;;
    --build-only) mode=none; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=(fuzz_save_reader fuzz_preferences fuzz_tiled_map fuzz_scene fuzz_svg_size fuzz_audio_definition
     fuzz_input_script)
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-3}" --target "${targets[@]}" fuzz_seed_saves
[ "$mode" != none ] || exit 0

out="$root/build/fuzz"
# Seeds are copied in (never over what the fuzzer found) on every run.
seed() {  # seed TARGET FILE...
  local dir="$out/corpus/$1"; shift
  mkdir -p "$dir"
  local f
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/$(echo "$f" | tr '/' '_')"; done
}
seedSaves() {
  local dir="$out/corpus/fuzz_save_reader"
  mkdir -p "$dir"
  "$out/tools/fuzz/fuzz_seed_saves" "$dir"
  # Files written by .NET itself make better seeds still, when Mono is here.
  if command -v mcs >/dev/null && command -v mono >/dev/null; then
    local mono; mono=$(mktemp -d)
    mcs -nologo -out:"$mono/NrbfInterop.exe" tools/nrbf-interop/Interop.cs
    mono "$mono/NrbfInterop.exe" write "$mono"
    for f in "$mono"/*; do case "$f" in *.expected|*.exe) ;; *) cp "$f" "$dir/mono-$(basename "$f")" ;; esac; done
    rm -rf "$mono"
  fi
}
seedSaves
seed fuzz_preferences tools/fuzz/seeds/preferences/*.json
seed fuzz_tiled_map data/levels/*.tmj data/scenes/*.tmj
seed fuzz_scene data/scenes/*.json data/scenes/parts/*.json $(find data/prefabs -name '*.json' | sort | awk 'NR % 4 == 1')
seed fuzz_svg_size $(find data/art -name '*.svg' | sort | awk 'NR % 15 == 1')
seed fuzz_audio_definition data/audio/*.json
seed fuzz_input_script tests/fixtures/levels_content/*_play.json

# run TARGET: one fuzzing run; its log and stats in build/fuzz/TARGET.log.
run() {
  local t="$1" limit maxlen=()
  mkdir -p "$out/artifacts/$t"
  case "$mode" in
    seconds) limit=-max_total_time="$amount" ;;
    runs) limit=-runs="$amount" ;;
  esac
  # The save reader's inputs are small; the maps are not.
  [ "$t" != fuzz_save_reader ] || maxlen=(-max_len=4096)
  if "$out/tools/fuzz/$t" "$limit" "${maxlen[@]}" -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -timeout=60 \
       -print_final_stats=1 -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" >"$out/$t.log" 2>&1; then
    echo "ok      $t (${mode} ${amount}): $(grep -E '^stat::number_of_executed_units' "$out/$t.log" | awk '{print $2}') inputs," \
         "peak RSS $(grep -E '^stat::peak_rss_mb' "$out/$t.log" | awk '{print $2}') MB"
  else
    echo "FAILED  $t (see $out/$t.log and $out/artifacts/$t/)"
    tail -40 "$out/$t.log"
    return 1
  fi
}

# FUZZ_PARALLEL targets at a time (default 1), each on one core.
status=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "${FUZZ_PARALLEL:-1}" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
