#!/usr/bin/env bash
# Sets up the machine, builds the game and its Debian package into build/default/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tamberlo desktop_files
(cd build/default && cpack -G DEB -B package >/dev/null)
ls build/default/package/tamberlo_*.deb
