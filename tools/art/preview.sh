#!/usr/bin/env bash
# Renders art through SDL2_image, as the game does, into one PNG to look at.
#   tools/art/preview.sh OUT.png data/art/player/*.svg        contact sheet
#   SCALE=0.5 tools/art/preview.sh OUT.png data/art/hud/*.svg  smaller
# The preview program is built once into build/tools/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$root/build/tools/art_preview"
src="$root/tools/art/preview.cpp"
if [ ! -x "$bin" ] || [ "$src" -nt "$bin" ]; then
  mkdir -p "$(dirname "$bin")"
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -Wall -Wextra "$src" -o "$bin" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 OUT.png FILE.svg..." >&2
  exit 2
fi
out="$1"
shift
exec "$bin" sheet "$out" --scale "${SCALE:-1}" --width "${WIDTH:-2000}" "$@"
