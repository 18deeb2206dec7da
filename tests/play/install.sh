#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then the installed binary run headless from another folder
# without --content: it must find the installed content and reach level 1 Loaded.
# Usage: install.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/trace.jsonl" ] && { echo "--- trace:"; head -40 "$work/trace.jsonl"; }; exit 1; }

prefix="$work/prefix with space"
cmake --install "$(dirname "$bin")" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
  fail "install exited with $?: $(tail -3 "$work/install.txt")"
installed="$prefix/bin/rotorwatch"
[ -x "$installed" ] || fail "no binary at $installed"
[ -f "$prefix/share/rotorwatch/content/Assets/GameMain/Scenes/Start.json" ] || fail "no content under the prefix"

# A folder with no content of its own, and a ./content that is not the game's, so only the installed
# content can make the run work.
mkdir -p "$work/elsewhere/content"
cd "$work/elsewhere" || fail "no work folder"
"$installed" --headless --save-dir "$work/save" --trace "$work/trace.jsonl" --seconds 3 >"$work/out.txt" 2>&1 ||
  fail "installed run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"
grep -q "\"content folder '$prefix/share/rotorwatch/content'\"" "$t" ||
  fail "not the installed content: $(grep -o '"content folder [^"]*"' "$t")"
grep -q '"kind":"state","state":"Loaded"' "$t" || fail "level 1 never reached Loaded"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"

# --content still wins over the installed content.
"$installed" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace2.jsonl" --frames 2 \
  >"$work/out2.txt" 2>&1 || fail "run with --content exited with $?"
grep -q "\"content folder '$src/content'\"" "$work/trace2.jsonl" || fail "--content did not override"
echo "ok"
