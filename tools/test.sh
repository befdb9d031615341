#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
werror=OFF
flags=()
# CI also builds without debug information: a quarter less compile time, and
# the sanitizer build that CI runs next keeps line tables for its reports.
if [ "${CI:-}" = "true" ]; then werror=ON; flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"); fi
cmake --preset default -DTAMBERLO_WERROR=$werror "${flags[@]}" >/dev/null
cmake --build --preset default -j "${CI_JOBS:-$(nproc)}"
ctest --preset default -j "${CI_JOBS:-$(nproc)}"
