#!/usr/bin/env bash
# Key D kills the survivor nearest the world's origin, one a press: each death is traced with the
# survivors left, leaves a corpse that goes after a second, and a press with nobody left kills no one.
# When the level is running (the start button began it), the last death fails it, once.
# Usage: survivor_deaths.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -E '"kind":"(survivor|result|state|input)"' "$work/trace.jsonl" | head -40; exit 1; }

{
  echo '[{"t": 2.0, "tap": "StartButton"}'
  for i in $(seq 0 8); do echo ", {\"t\": $((10 + i)).0, \"key\": \"D\"}"; done
  echo ', {"t": 21.0, "quit": true}]'
} >"$work/script.json"
"$bin" --headless --content "$src/content" --save-dir "$work/save" --seed 3 --script "$work/script.json" \
  --trace "$work/trace.jsonl" >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

start=$(grep -c '"kind":"entity".*"logic":"NpcEntity".*"op":"shown"' "$t")
[ "$start" -eq 8 ] || fail "$start survivors shown at the start, not the 8 of Game.NPCStart"
deaths=$(grep '"kind":"survivor".*"op":"death"' "$t")
[ "$(echo "$deaths" | grep -c .)" -eq 8 ] || fail "nine presses killed $(echo "$deaths" | grep -c .) survivors, not all 8"
left=$(echo "$deaths" | sed 's/.*"left":\([0-9]*\).*/\1/' | tr '\n' ' ')
[ "$left" = "7 6 5 4 3 2 1 0 " ] || fail "survivors left after each death: $left"
corpses=$(grep -c '"kind":"entity".*"logic":"DeathNpcEntity".*"op":"shown"' "$t")
[ "$corpses" -eq 8 ] || fail "$corpses corpses for 8 deaths"
# The first corpse goes a second after it came.
shown=$(grep '"kind":"entity".*"logic":"DeathNpcEntity".*"op":"shown"' "$t" | head -1)
id=$(echo "$shown" | sed 's/.*"id":\(-[0-9]*\).*/\1/')
at=$(echo "$shown" | sed 's/.*"t":\([0-9.]*\),.*/\1/')
gone=$(grep "\"kind\":\"entity\".*\"id\":$id,.*\"op\":\"hide\"" "$t" | head -1 | sed 's/.*"t":\([0-9.]*\),.*/\1/')
[ -n "$gone" ] || fail "corpse $id never went"
awk -v a="$at" -v g="$gone" 'BEGIN { d = g - a; exit !(d > 0.95 && d < 1.1) }' || fail "corpse $id stayed from $at to $gone"

results=$(grep -c '"kind":"result"' "$t")
if grep -q '"kind":"state","state":"Running"' "$t"; then
  [ "$results" -eq 1 ] || fail "$results results after the last death, not one"
  grep -q '"kind":"result".*"success":false' "$t" || fail "the last death did not fail the level"
else
  [ "$results" -eq 0 ] || fail "a result without a running level"
fi
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
echo "ok"
