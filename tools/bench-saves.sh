#!/usr/bin/env bash
# Save file benchmark, ours and Mono's BinaryFormatter side by side.
#   tools/bench-saves.sh [benchmark options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
cmake --build "$build" --target bench_saves -j 8 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mcs -nologo -optimize+ -out:"$work/NrbfInterop.exe" "$root/tools/nrbf-interop/Interop.cs"
  mono "$work/NrbfInterop.exe" bench 5000 >"$work/mono.txt"
  "$build/bench/bench_saves" --mono-results="$work/mono.txt" "$@"
else
  echo "bench-saves: mono/mcs missing (Debian package mono-devel); running ours only" >&2
  "$build/bench/bench_saves" "$@"
fi
