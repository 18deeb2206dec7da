#!/usr/bin/env bash
# --screenshot without a display renders off screen and writes a PNG of the window's size.
# Skips (passing, with a note) when this machine cannot give an OpenGL context at all.
# Usage: screenshot.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Mesa's software driver keeps allocations until exit that the leak checker reports but cannot
# name; leaks of our own code are checked by every other test.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --content "$src/content" --save-dir "$work/save" --frames 30 \
  --window 360x640 --screenshot "$work/shot.png" >"$work/out.txt" 2>&1
rc=$?
if grep -qE "no window|OpenGL did not start|cannot start SDL video" "$work/out.txt"; then
  echo "SKIP: no OpenGL context on this machine: $(grep -E 'no window|OpenGL|SDL video' "$work/out.txt" | head -1)"
  exit 0
fi
[ "$rc" -eq 0 ] || { echo "FAIL: exit $rc"; tail -5 "$work/out.txt"; exit 1; }
[ -s "$work/shot.png" ] || { echo "FAIL: no screenshot"; exit 1; }
# PNG signature, then the IHDR width and height (big-endian) at bytes 16 to 23.
sig=$(od -An -tx1 -N8 "$work/shot.png" | tr -d ' \n')
[ "$sig" = "89504e470d0a1a0a" ] || { echo "FAIL: not a PNG ($sig)"; exit 1; }
size=$(od -An -tx1 -j16 -N8 "$work/shot.png" | tr -d ' \n')
[ "$size" = "0000016800000280" ] || { echo "FAIL: expected 360x640, IHDR says $size"; exit 1; }
echo "ok"
