#!/usr/bin/env bash
# Two headless runs with the same seed and script write the same trace.
# Usage: repeatable.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script.json" <<'JSON'
[
  {"t": 0.5, "key": "A"},
  {"t": 1.0, "finger": "down", "x": 500, "y": 800},
  {"t": 1.5, "finger": "move", "x": 560, "y": 760},
  {"t": 2.0, "finger": "up"},
  {"t": 2.5, "tap": "StartButton"}
]
JSON
for i in 1 2; do
  "$bin" --headless --content "$src/content" --save-dir "$work/save$i" --seed 7 --seconds 4 \
    --script "$work/script.json" --trace "$work/trace$i.jsonl" >/dev/null 2>&1 || { echo "FAIL: run $i exited with $?"; exit 1; }
done
[ -s "$work/trace1.jsonl" ] || { echo "FAIL: empty trace"; exit 1; }
diff -q "$work/trace1.jsonl" "$work/trace2.jsonl" >/dev/null || { echo "FAIL: traces differ"; diff "$work/trace1.jsonl" "$work/trace2.jsonl" | head; exit 1; }
grep -q '"action":"tap StartButton"' "$work/trace1.jsonl" || { echo "FAIL: the tap did not find the start button"; exit 1; }
echo "ok"
