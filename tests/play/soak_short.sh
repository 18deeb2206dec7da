#!/usr/bin/env bash
# A short soak through scripts/soak.sh: 30 levels in a row whose peak memory after level 15 grows by at
# most 5 % (memory mode; by level 15 the bot has met every level of the campaign and its meshes, clips
# and glyphs are loaded); a sanitizer build plays 3 levels instead and must end with no sanitizer report.
# Usage: soak_short.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
if ldd "$bin" 2>/dev/null | grep -q libasan; then
  SOAK_BIN="$bin" bash "$src/scripts/soak.sh" sanitize 3 || { echo "FAIL: the short soak"; exit 1; }
else
  SOAK_BIN="$bin" SOAK_BASE=15 bash "$src/scripts/soak.sh" memory 30 || { echo "FAIL: the short soak"; exit 1; }
fi
