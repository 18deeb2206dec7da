#!/usr/bin/env bash
# The binary's command line: a headless run with a script and a trace, and the refusals of bad input.
# Usage: cli.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/script.json" <<'JSON'
[
  {"t": 0.1, "key": "N"},
  {"t": 0.2, "finger": "down", "x": 100, "y": 100},
  {"t": 0.3, "finger": "up"},
  {"t": 0.5, "quit": true}
]
JSON
"$bin" --headless --content "$src/content" --save-dir "$work/save" --script "$work/script.json" \
  --trace "$work/trace.jsonl" --seconds 10 || fail "scripted run exited with $?"
grep -q '"kind":"input".*"action":"quit"' "$work/trace.jsonl" || fail "no quit action in the trace"
frames=$(grep -c '"kind":"input"' "$work/trace.jsonl")
[ "$frames" -eq 4 ] || fail "expected 4 input lines, got $frames"
# The quit at 0.5 s ends the run long before --seconds 10.
grep -q '"text":"run ended after 3[01] frames' "$work/trace.jsonl" || fail "the run did not end at the quit action"

echo '[{"t": 1, "key": "Nope"}]' >"$work/bad.json"
out=$("$bin" --headless --content "$src/content" --script "$work/bad.json" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "bad script: exit $rc, expected 2"
echo "$out" | grep -q 'bad.json:1: action 0: unknown key' || fail "bad script message: $out"

"$bin" --frames 0 >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "bad option: exit $rc, expected 2"
for bad in -1 abc 2.5; do
  out=$("$bin" --headless --frames 1 --fps "$bad" 2>&1); rc=$?
  [ "$rc" -eq 2 ] || fail "--fps $bad: exit $rc, expected 2"
  [ "$(echo "$out" | wc -l)" -eq 1 ] && echo "$out" | grep -q -- "--fps" || fail "--fps $bad message: $out"
done

mkdir -p "$work/content/Assets/GameMain/Scenes" "$work/content/Assets/GameMain/Configs"
cp "$src/content/Assets/GameMain/Configs/Layers.json" "$work/content/Assets/GameMain/Configs/"
printf '{"roots": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]}' >"$work/content/Assets/GameMain/Scenes/Bad.json"
out=$("$bin" --validate-content --content "$work/content" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "bad content: exit $rc, expected 2"
echo "$out" | grep -q "Bad.json: /roots/0/components/0: unknown component type 'NoSuchThing'" || fail "bad content message: $out"

"$bin" --validate-content --content "$src/content" >/dev/null || fail "shipped content does not validate"
echo "ok"
