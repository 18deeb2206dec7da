#!/usr/bin/env bash
# An unopposed horde: nobody shoots, the front monsters' swings kill the survivors one by one and the
# level is lost when the last one is gone and the fail form is opened, seen through the trace of a
# headless run.
# Usage: horde_kills_the_crowd.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -v '"kind":"log"' "$work/trace.jsonl" | tail -40; exit 1; }
cat >"$work/script.json" <<'JSON'
[
  {"t": 1.0, "tap": "StartButton"},
  {"t": 90.0, "quit": true}
]
JSON
"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" \
  --script "$work/script.json" --levels 1 --seconds 90 >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

grep -q '"text":"StartGame"' "$t" || fail "the level did not start"
grep -q '"kind":"monster".*"op":"attack"' "$t" || fail "no monster attacked"
results=$(grep '"kind":"result"' "$t")
[ "$(echo "$results" | grep -c .)" = 1 ] || fail "results: $results"
echo "$results" | grep -q '"success":false' || fail "the level was not lost: $results"
# The last survivor's death loses the level and the fail form is asked for in that frame (the run
# ends there, at its one level); no success form is.
frame_of() { grep "$1" "$t" | head -1 | sed -n 's/.*"frame":\([0-9]*\).*/\1/p'; }
lost=$(frame_of '"kind":"result"')
last_death=$(frame_of '"kind":"survivor","id":-*[0-9]*,"left":0,"op":"death"')
form=$(frame_of '"kind":"form".*FailForm.json.*"op":"open"')
for v in last_death form; do [ -n "${!v}" ] || fail "no $v line"; done
[ "$last_death" = "$lost" ] && [ "$form" = "$lost" ] ||
  fail "expected the last death, the loss and the fail form in one frame: frames $last_death, $lost, $form"
grep -q '"kind":"form".*SuccessForm.json' "$t" && fail "a success form opened after the loss"
# Nothing but the monsters killed: no monster died, and no level end trigger was reached.
grep -q '"kind":"monster".*"op":"death"' "$t" && fail "a monster died without a shot"
grep -q '"kind":"viewport","name":"EndView"' "$t" && fail "the crowd reached the end of the road"
echo "ok"
