#!/usr/bin/env bash
# Sets up, builds and runs every test, then the short fuzz pass (skipped without clang's libFuzzer).
# `scripts/test.sh debug` does the same with the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset "$preset" -j "$(nproc)"
bash scripts/fuzz.sh short
bash scripts/fuzz.sh regress
