#!/usr/bin/env bash
# A tap on the home form's "StartButton" starts the level: the home form closes and the in-game
# form opens, through the same pointer path a finger takes.
# Usage: start_button.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -v '"kind":"log"' "$work/trace.jsonl" | head -60; exit 1; }

echo '[{"t": 1.0, "tap": "StartButton"}, {"t": 2.0, "quit": true}]' >"$work/script.json"
"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" \
  --script "$work/script.json" >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

line() { grep -n "$1" "$t" | head -1 | cut -d: -f1; }
tap=$(line '"kind":"input","action":"tap StartButton"')
running=$(line '"kind":"state","state":"Running"')
home_close=$(line '"kind":"form".*HomeForm.json.*"op":"close"')
game_open=$(line '"kind":"form".*GameForm.json.*"op":"opened"')
for v in tap running home_close game_open; do [ -n "${!v}" ] || fail "no $v line"; done
[ "$tap" -lt "$running" ] || fail "the level ran before the tap"
[ "$home_close" -lt "$game_open" ] || fail "the in-game form opened before the home form closed"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
echo "ok"
