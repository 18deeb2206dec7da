#!/usr/bin/env bash
# From the start button: the opening's view ports in order, the gun shown 5.5 s (plus one physics step)
# later, and the mouse held down fires shots that the trace records with what they hit.
# Usage: gun_after_opening.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -v '"kind":"log"' "$work/trace.jsonl" | head -60; exit 1; }

cat >"$work/script.json" <<'JSON'
[
  {"t": 1.0, "tap": "StartButton"},
  {"t": 8.0, "finger": "down", "x": 540, "y": 1000},
  {"t": 8.5, "finger": "move", "x": 560, "y": 980},
  {"t": 9.5, "finger": "up"},
  {"t": 10.0, "quit": true}
]
JSON
"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" \
  --script "$work/script.json" >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" | head -1; }
start_t=$(grep '"kind":"state","state":"Running"' "$t" | field t)
gun_t=$(grep '"kind":"entity".*"logic":"MyPlayerEntity".*"op":"show"' "$t" | field t)
[ -n "$start_t" ] || fail "the start button did not start the level"
[ -n "$gun_t" ] || fail "the gun was never shown"
# 5.5 s and one physics step (0.02 s), to within a frame.
awk -v a="$start_t" -v b="$gun_t" 'BEGIN { d = b - a - 5.52; exit !(d > -0.02 && d < 0.02) }' ||
  fail "gun shown $start_t -> $gun_t, not 5.52 s after start"

ports=$(awk -v s="$start_t" -F'"t":' '/"kind":"viewport"/ { split($2, a, ","); if (a[1] + 0 >= s) print }' "$t" |
  sed 's/.*"name":"\([A-Za-z0-9]*\)".*/\1/' | tr '\n' ' ')
[ "$ports" = "StartNpcView2 StartNpcView3 StartBossView1 StartBossView2 GameView " ] || fail "view ports: $ports"

shots=$(grep -c '"kind":"shot"' "$t")
[ "$shots" -ge 5 ] || fail "only $shots shots while the mouse was held 1.5 s"
grep '"kind":"shot"' "$t" | grep -qv '"damage":' && fail "a shot line without its damage"
after_up=$(awk -F'"t":' '/"kind":"shot"/ { split($2, a, ","); if (a[1] + 0 > 9.55) print }' "$t" | wc -l)
[ "$after_up" -eq 0 ] || fail "$after_up shots after the finger was lifted"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
echo "ok"
