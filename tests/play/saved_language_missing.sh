#!/usr/bin/env bash
# A saved language without a dictionary in the content falls back to the default language with one
# warning, and the run goes on to level 1 loaded.
# Usage: saved_language_missing.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; head -60 "$work/trace.jsonl"; exit 1; }

mkdir -p "$work/save"
echo '{"Setting.Language": "Klingon"}' >"$work/save/Settings.json"
"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" --seconds 3 \
  >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

grep -q '"kind":"procedure".*"name":"ProcedureMain"' "$t" || fail "the main procedure was not entered"
grep -q '"kind":"scene".*"Assets/GameMain/Scenes/Level1.json".*"op":"loaded"' "$t" || fail "level 1 not loaded"
grep -q '"kind":"state","state":"Loaded"' "$t" || fail "level 1 never Loaded"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
warnings=$(grep -c '"level":"warning"' "$t")
[ "$warnings" -eq 1 ] || fail "$warnings warnings, expected 1: $(grep '"level":"warning"' "$t")"
grep -q "\"level\":\"warning\",\"text\":\"There is no dictionary 'Default' for the language 'Klingon': the language 'English' is used instead.\"" "$t" \
  || fail "warning text: $(grep '"level":"warning"' "$t")"
echo "ok"
