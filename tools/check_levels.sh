#!/usr/bin/env bash
# Checks the level layouts (the hero can reach each key, door and coin; each map
# is what its layout builds; every kind of object is in two levels at least),
# then loads every level map under data/levels headless for one frame and
# reports the ones that fail, with the loader's message (file, layer, object id).
# Usage: tools/check_levels.sh [Level_N ...]
set -uo pipefail
cd "$(dirname "$0")/.."
layouts_failed=0
python3 tools/levels/build_levels.py --check || layouts_failed=1
python3 tools/levels/build_levels.py --kinds || layouts_failed=1
cmake --preset default >/dev/null && cmake --build --preset default -j "${CI_JOBS:-$(nproc)}" --target tamberlo >/dev/null || exit 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ $# -gt 0 ]; then levels=("$@"); else
  levels=()
  for f in data/levels/*.tmj; do [ -e "$f" ] && levels+=("$(basename "$f" .tmj)"); done
fi
failed=0
for name in "${levels[@]}"; do
  if out=$(./build/default/app/tamberlo --headless --frames 1 --scene "$name" --data-dir "$scratch" 2>&1); then
    echo "ok      $name"
  else
    echo "FAILED  $name"
    echo "$out" | sed 's/^/        /'
    failed=$((failed + 1))
  fi
done
echo "${#levels[@]} levels checked, $failed failed"
[ "$failed" -eq 0 ] && [ "$layouts_failed" -eq 0 ]
