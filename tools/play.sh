#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tamberlo
exec ./build/default/app/tamberlo "$@"
