#!/usr/bin/env bash
# Runs the game against damaged save and preference files, broken designer
# files and input scripts, a read-only and a full disk, two games on one data
# folder and kills at random moments and right after a level pass, and prints
# a table of cases and outcomes (tools/robustness/robustness.py says what a
# case must show). The inputs are made in a scratch folder under /tmp.
#   tools/robustness.sh [--kills N] [--jobs N] [--only saves,preferences,designer,disks,instances,kills] [--verbose]
# Builds the game and save-inspect on the default preset first (ROBUST_JOBS
# sets the build's parallelism, default 3). Exits 1 when a case fails.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "${ROBUST_JOBS:-3}" --target tamberlo save-inspect >/dev/null
exec python3 tools/robustness/robustness.py build/default/app/tamberlo \
  build/default/tools/save-inspect/save-inspect "$@"
