#!/usr/bin/env bash
# Key P during play kills every monster: the level is won in slow motion (game speed 0.3) and the
# success form opens, showing "Panel1" a moment later, seen through the trace of a headless run.
# Usage: key_p_wins_in_slow_motion.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -v '"kind":"log"' "$work/trace.jsonl" | tail -40; exit 1; }
cat >"$work/script.json" <<'JSON'
[
  {"t": 1.0, "tap": "StartButton"},
  {"t": 9.0, "key": "P"},
  {"t": 20.0, "quit": true}
]
JSON
"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" \
  --script "$work/script.json" >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

line() { grep -n "$1" "$t" | head -1 | cut -d: -f1; }
started=$(line '"text":"StartGame"')
shown=$(line '"kind":"monster".*"op":"hp"')
key=$(line '"action":"key P"')
death=$(line '"kind":"monster".*"op":"death"')
slow=$(line '"kind":"speed","speed":0.3')
view=$(line '"kind":"viewport","name":"SurviveView"')
won=$(line '"kind":"result".*"success":true')
for v in started shown key death slow view won; do [ -n "${!v}" ] || fail "no $v line"; done
[ "$shown" -lt "$key" ] || fail "no monster was shown before the key"
[ "$key" -lt "$death" ] && [ "$death" -lt "$slow" ] && [ "$slow" -lt "$won" ] || fail "order: key, deaths, slow motion, win"
# Every monster shown died, each once, and the result came once.
shown_ids=$(grep '"kind":"monster".*"op":"hp"' "$t" | sed 's/.*"id":\(-[0-9]*\).*/\1/' | sort -u | wc -l)
dead_ids=$(grep '"kind":"monster".*"op":"death"' "$t" | sed 's/.*"id":\(-[0-9]*\).*/\1/' | sort | uniq | wc -l)
deaths=$(grep -c '"kind":"monster".*"op":"death"' "$t")
[ "$shown_ids" = "$dead_ids" ] && [ "$deaths" = "$dead_ids" ] || fail "monsters shown $shown_ids, died $dead_ids ($deaths deaths)"
[ "$(grep -c '"kind":"result"' "$t")" = 1 ] || fail "more than one result"
# The win waits 0.5 s of game time at speed 0.3: more than 1.5 s of real time after the last death.
rt_death=$(grep '"kind":"monster".*"op":"death"' "$t" | tail -1 | sed 's/.*"rt":\([0-9.]*\).*/\1/')
rt_won=$(sed -n "${won}p" "$t" | sed 's/.*"rt":\([0-9.]*\).*/\1/')
awk -v a="$rt_death" -v b="$rt_won" 'BEGIN { exit !(b - a > 1.5 && b - a < 1.8) }' || fail "won $rt_death -> $rt_won"
# The success form, after the win, shows Panel1 0.5 s of game time later; nobody boards.
opened=$(line '"kind":"form".*SuccessForm.json.*"op":"opened"')
panel1=$(line '"kind":"event","m_OpenType":1,"name":"GamenEndEvent"')
for v in opened panel1; do [ -n "${!v}" ] || fail "no $v line of the success form"; done
[ "$won" -le "$opened" ] && [ "$opened" -lt "$panel1" ] || fail "expected the win, the success form, Panel1 in that order: lines $won, $opened, $panel1"
grep -q '"kind":"form".*FailForm.json' "$t" && fail "a fail form opened after the win"
grep -q '"kind":"event","name":"NpcSurvivalEvent"' "$t" && fail "a survivor boarded after a win by the last monster's death"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
echo "ok"
