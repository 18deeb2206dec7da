#!/usr/bin/env bash
# Window runs under a virtual X server, where vsync cannot be set: the default cap holds them to about
# 60 frames a second, --fps sets another cap, --fps 0 none. Skips (passing, with a note) without
# xvfb-run or an OpenGL context.
# Usage: frame_cap.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }

# A 2 s window run with the given options (a small window keeps frames cheap, so only the cap limits
# them); sets n to the frames it rendered.
run() {
  # Mesa's software driver keeps allocations until exit that the leak checker cannot name.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a "$bin" --content "$src/content" \
    --save-dir "$work/save" --window 64x64 --seconds 2 "$@" >"$work/out.txt" 2>&1
  local rc=$?
  if grep -qE "no window|OpenGL 3.3 did not start|cannot start SDL video" "$work/out.txt"; then
    echo "SKIP: no OpenGL context: $(grep -E 'no window|OpenGL|SDL video' "$work/out.txt" | head -1)"
    exit 0
  fi
  [ "$rc" -eq 0 ] || fail "run $* exited with $rc: $(tail -3 "$work/out.txt")"
  n=$(sed -n 's/.*run ended after \([0-9]*\) frames.*/\1/p' "$work/out.txt")
  [ -n "$n" ] || fail "no frame count: $(tail -3 "$work/out.txt")"
}

run
grep -q "frames capped at 60 a second (paced by sleeping)" "$work/out.txt" || fail "default cap: $(cat "$work/out.txt")"
[ "$n" -le 134 ] || fail "default cap: $n frames in 2 s"
run --fps 20
[ "$n" -le 44 ] || fail "--fps 20: $n frames in 2 s"
run --fps 0
grep -q "frames uncapped" "$work/out.txt" || fail "--fps 0: $(cat "$work/out.txt")"
# How fast an uncapped window runs depends on the machine, its load and the build (a sanitizer
# build draws a few dozen frames a second here), so only the run's own word is checked; the pacing
# itself is tested with a fake clock in FramePacer's tests.
echo "ok"
