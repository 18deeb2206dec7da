#!/usr/bin/env bash
# A crowd that reaches the end of the road wins the level and boards the helicopter: with the horde
# kept off the survivors (a copy of the content where layer Monster does not meet layer Npc), the
# group rides to the end trigger, the level is won once, and every survivor jumps in, one 0.2 s after
# another, seen through the trace of a headless run. The success form opens with the win, shows
# "Panel2" as the boarding starts and "Panel1" once the helicopter has flown off, and counts one
# survivor for each who boarded.
# Usage: crowd_reaches_the_end.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- trace:"
  grep -E '"kind":"(survivor|result|state|input|viewport)"|SuccessForm|GamenEndEvent|NpcSurvivalEvent' "$work/trace.jsonl" | tail -40
  exit 1
}

cp -r "$src/content" "$work/content"
python3 - "$work/content/Assets/GameMain/Configs/Layers.json" <<'PY' || fail "cannot edit the layers"
import json, sys
path = sys.argv[1]
d = json.load(open(path))
for layer in d["layers"]:
    if layer["name"] == "Npc":
        layer["ignore"].append("Monster")
json.dump(d, open(path, "w"))
PY
cat >"$work/script.json" <<'JSON'
[
  {"t": 1.0, "tap": "StartButton"},
  {"t": 80.0, "quit": true}
]
JSON
"$bin" --headless --content "$work/content" --save-dir "$work/save" --trace "$work/trace.jsonl" \
  --script "$work/script.json" --seconds 80 >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

grep -q '"kind":"state","state":"Running"' "$t" || fail "the level did not start"
grep -q '"kind":"survivor".*"op":"death"' "$t" && fail "a survivor died"
joined=$(grep -c '"kind":"survivor".*"op":"join"' "$t")
[ "$joined" -eq 2 ] || fail "$joined waiting survivors joined, not level 1's two"
results=$(grep '"kind":"result"' "$t")
[ "$(echo "$results" | grep -c .)" = 1 ] || fail "results: $results"
echo "$results" | grep -q '"success":true' || fail "the level was not won: $results"
evacuate=$(grep '"kind":"survivor".*"op":"evacuate"' "$t")
[ "$(echo "$evacuate" | grep -c .)" = 1 ] || fail "evacuations: $evacuate"
echo "$evacuate" | grep -q '"left":10' || fail "the evacuation did not start with all ten: $evacuate"
rescues=$(grep '"kind":"survivor".*"op":"rescue"' "$t" | sed 's/.*"t":\([0-9.]*\),.*/\1/')
[ "$(echo "$rescues" | grep -c .)" = 10 ] || fail "$(echo "$rescues" | grep -c .) survivors rescued, not 10"
# One jump every 0.2 s (a frame either way).
echo "$rescues" | awk 'NR > 1 { d = $1 - prev; if (d < 0.18 || d > 0.24) bad = 1 } { prev = $1 } END { exit bad }' \
  || fail "jumps not 0.2 s apart: $(echo "$rescues" | tr '\n' ' ')"
# The success form: opened with the win, then Panel2 as the boarding starts, each boarding counted
# while it is open, Panel1 when the helicopter has gone.
line() { grep -n "$1" "$t" | head -1 | cut -d: -f1; }
won=$(line '"kind":"result"')
opened=$(line '"kind":"form".*SuccessForm.json.*"op":"opened"')
panel2=$(line '"kind":"event","m_OpenType":2,"name":"GamenEndEvent"')
panel1=$(line '"kind":"event","m_OpenType":1,"name":"GamenEndEvent"')
closed=$(line '"kind":"form".*SuccessForm.json.*"op":"close"')
for v in opened panel2 panel1 closed; do [ -n "${!v}" ] || fail "no $v line of the success form"; done
[ "$won" -le "$opened" ] && [ "$opened" -lt "$panel2" ] && [ "$panel2" -lt "$panel1" ] ||
  fail "expected the win, the success form, Panel2, Panel1 in that order: lines $won, $opened, $panel2, $panel1"
grep -q '"kind":"event","m_OpenType":0,"name":"GamenEndEvent"' "$t" && fail "a GamenEndEvent hid both panels"
counted=$(sed -n "${opened},${closed}p" "$t" | grep -c '"kind":"event","name":"NpcSurvivalEvent"')
boarded=$(grep -c '"kind":"event","name":"NpcSurvivalEvent"' "$t")
[ "$counted" = 10 ] && [ "$boarded" = 10 ] ||
  fail "expected the success form to count the 10 who boarded, it heard $counted of $boarded boardings"
last_board=$(grep -n '"kind":"event","name":"NpcSurvivalEvent"' "$t" | tail -1 | cut -d: -f1)
[ "$last_board" -lt "$panel1" ] || fail "Panel1 (line $panel1) came before the last survivor boarded (line $last_board)"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
echo "ok"
