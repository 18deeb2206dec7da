#!/usr/bin/env bash
# The result forms' buttons: after a win (key N) the success form opens and its "SuccessBtn" loads
# the next level with the progress saved; after a loss (key R) the fail form opens and its "FailBtn"
# loads the same level again.
# Usage: result_buttons.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
t=""
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -v '"kind":"log"' "$t" | head -60; exit 1; }

# run NAME KEY BUTTON: start, finish with KEY, tap BUTTON; the trace is $work/NAME.jsonl.
run() {
  t="$work/$1.jsonl"
  printf '[{"t": 1.0, "tap": "StartButton"}, {"t": 2.0, "key": "%s"}, {"t": 3.0, "tap": "%s"}, {"t": 4.5, "quit": true}]' \
    "$2" "$3" >"$work/$1.json"
  "$bin" --headless --content "$src/content" --save-dir "$work/save_$1" --trace "$t" --script "$work/$1.json" \
    >"$work/$1.txt" 2>&1 || fail "$1: run exited with $?: $(tail -3 "$work/$1.txt")"
  grep -q '"level":"error"' "$t" && fail "$1: errors logged: $(grep '"level":"error"' "$t" | head -3)"
  return 0
}
line() { grep -n "$1" "$t" | head -1 | cut -d: -f1; }
after() { tail -n +"$1" "$t" | grep -n "$2" | head -1 | cut -d: -f1; }

run win N SuccessBtn
opened=$(line '"kind":"form".*SuccessForm.json.*"op":"opened"')
tap=$(line '"kind":"input","action":"tap SuccessBtn"')
for v in opened tap; do [ -n "${!v}" ] || fail "win: no $v line"; done
[ -n "$(after "$tap" '"kind":"save".*"Setting.User"')" ] || fail "win: the level was not advanced"
[ -n "$(after "$tap" '"kind":"scene".*Level2.json.*"op":"loaded"')" ] || fail "win: level 2 not loaded"
[ -n "$(after "$tap" '"kind":"form".*HomeForm.json.*"op":"opened"')" ] || fail "win: no home form for level 2"

run lose R FailBtn
opened=$(line '"kind":"form".*FailForm.json.*"op":"opened"')
tap=$(line '"kind":"input","action":"tap FailBtn"')
for v in opened tap; do [ -n "${!v}" ] || fail "loss: no $v line"; done
[ -z "$(after "$tap" '"kind":"save".*"Setting.User"')" ] || fail "loss: the level was advanced"
[ -n "$(after "$tap" '"kind":"scene".*Level1.json.*"op":"loaded"')" ] || fail "loss: level 1 not loaded again"
[ -n "$(after "$tap" '"kind":"form".*HomeForm.json.*"op":"opened"')" ] || fail "loss: no home form for the replay"
echo "ok"
