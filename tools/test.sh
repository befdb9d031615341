#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake --preset default -DTAMBERLO_WERROR=$werror >/dev/null
cmake --build --preset default -j "${CI_JOBS:-$(nproc)}"
ctest --preset default -j "${CI_JOBS:-$(nproc)}"
