#!/usr/bin/env bash
# Rebuilds every generated sound: builds rw_sfxgen and renders each description under
# content/Assets/GameMain/Sounds/src into its WAV under content/. Commit the WAVs it changes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-default}"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target rw_sfxgen >/dev/null
"$root/build/$preset/tools/sfxgen/rw_sfxgen" --content "$root/content"
