#!/usr/bin/env bash
# A saved level above the content's levels (the content shrank since the save) is played as its
# wrapped number, with one warning, and the save is left as it was.
# Usage: saved_level_wraps.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; head -60 "$work/trace.jsonl"; exit 1; }

# MaxLevelCount is 10: level 12 wraps to ((12 - 1) mod 10) + 1 = 2.
mkdir -p "$work/save"
user='{\"GoldCount\":0,\"LevelIndex\":12,\"UILevelIndex\":9,\"GameCount\":0,\"OpenLuckyBoxIndex\":1,\"OwnerKeyCount\":0}'
printf '{"Setting.User": "%s"}\n' "$user" >"$work/save/Settings.json"
cp "$work/save/Settings.json" "$work/before.json"

"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" --seconds 3 \
  >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

line() { grep -n "$1" "$t" | head -1 | cut -d: -f1; }
loaded=$(line '"kind":"scene".*"Assets/GameMain/Scenes/Level2.json".*"op":"loaded"')
home=$(line '"kind":"form".*HomeForm.json.*"op":"opened"')
ready=$(line '"kind":"state","state":"Loaded"')
for v in loaded home ready; do [ -n "${!v}" ] || fail "no $v line"; done
[ "$loaded" -lt "$ready" ] || fail "Loaded before the level scene"
grep -qE '"kind":"scene".*"op":"load".*Level([13-9]|1[0-9]).json' "$t" && fail "another level was loaded"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
warnings=$(grep -c '"level":"warning"' "$t")
[ "$warnings" -eq 1 ] || fail "$warnings warnings, expected 1: $(grep '"level":"warning"' "$t")"
grep -q '"level":"warning","text":"Saved level 12 is above the 10 levels of the content: level 2 is played instead."' "$t" \
  || fail "warning text: $(grep '"level":"warning"' "$t")"
cmp -s "$work/before.json" "$work/save/Settings.json" || fail "the save changed: $(cat "$work/save/Settings.json")"
echo "ok"
