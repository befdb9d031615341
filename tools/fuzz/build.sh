#!/usr/bin/env bash
# Builds and runs the save reader fuzzer with clang's libFuzzer, outside the
# CMake build (which stays on gcc).
#   tools/fuzz/build.sh [SECONDS]     default 60; 0 only builds
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build/fuzz"
mkdir -p "$out/corpus" "$out/artifacts"
sources=("$root"/engine/serialization/*.cpp "$root/engine/core/DateTime.cpp" "$root/engine/core/Clock.cpp"
         "$root/game/core/SaveFormat.cpp")
flags=(-std=c++20 -O1 -g -I"$root" -Wall -Wextra)
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "$root/tools/fuzz/FuzzSaveReader.cpp" "${sources[@]}" -o "$out/fuzz_save_reader"
clang++ "${flags[@]}" "$root/tools/fuzz/SeedCorpus.cpp" "${sources[@]}" -o "$out/seed_corpus"
"$out/seed_corpus" "$out/corpus"
# Files written by .NET itself make better seeds still, when Mono is here.
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mcs -nologo -out:"$out/NrbfInterop.exe" "$root/tools/nrbf-interop/Interop.cs"
  mkdir -p "$out/mono" && mono "$out/NrbfInterop.exe" write "$out/mono"
  for f in "$out"/mono/*; do case "$f" in *.expected) ;; *) cp "$f" "$out/corpus/mono-$(basename "$f")" ;; esac; done
fi
seconds="${1:-60}"
if [ "$seconds" -gt 0 ]; then
  "$out/fuzz_save_reader" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/artifacts/" "$out/corpus"
fi
