#!/usr/bin/env bash
# The autoplay bot over every level of the campaign (1 to MaxLevelCount, read from the content),
# headless: each level, begun from a save that points at it, is played to its result and left through
# the result form's button, with exit code 0, one summary line for that level and no errors logged.
# A win or a loss both do; the results are listed at the end.
# Usage: bot_campaign.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

max=$(sed -n 's/^MaxLevelCount *= *\([0-9]*\) *$/\1/p' "$src/content/Assets/GameMain/Configs/DefaultConfig.txt")
[ -n "$max" ] && [ "$max" -ge 1 ] || fail "no MaxLevelCount in the content's DefaultConfig.txt"
pattern='^level=[0-9]+ result=(success|fail) seconds=[0-9]+\.[0-9] rescued=[0-9]+ shots=[0-9]+ hits=[0-9]+$'

# One level's run; several at a time, as they wait on nothing but the processor.
play() {
  local n="$1" dir="$work/level$1"
  mkdir -p "$dir/save"
  printf '{"Setting.User": "{\\"GoldCount\\":0,\\"LevelIndex\\":%d,\\"UILevelIndex\\":%d,\\"GameCount\\":0,\\"OpenLuckyBoxIndex\\":1,\\"OwnerKeyCount\\":0}"}\n' \
    "$n" "$n" >"$dir/save/Settings.json"
  "$bin" --headless --autoplay --levels 1 --seed 1 --content "$src/content" --save-dir "$dir/save" \
    --trace "$dir/trace.jsonl" --log-level warning >"$dir/out.txt" 2>"$dir/err.txt"
  echo $? >"$dir/rc"
}
jobs_at_once=4
for n in $(seq 1 "$max"); do
  play "$n" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do sleep 0.2; done
done
wait

summary=""
for n in $(seq 1 "$max"); do
  dir="$work/level$n"
  t="$dir/trace.jsonl"
  rc=$(cat "$dir/rc")
  [ "$rc" = 0 ] || fail "level $n: expected exit 0, the run exited with $rc: $(tail -3 "$dir/err.txt")"
  [ "$(wc -l <"$dir/out.txt")" -eq 1 ] || fail "level $n: expected one summary line, stdout was: $(cat "$dir/out.txt")"
  line=$(cat "$dir/out.txt")
  echo "$line" | grep -Eq "$pattern" || fail "level $n: summary line out of shape: $line"
  echo "$line" | grep -q "^level=$n " || fail "level $n: expected the summary of level $n, got: $line"
  grep -q "\"kind\":\"scene\".*Scenes/Level$n.json.*\"op\":\"loaded\"" "$t" ||
    fail "level $n: Level$n.json was not loaded: $(grep '"kind":"scene".*"op":"loaded"' "$t" | head -3)"
  result=$(grep '"kind":"result"' "$t")
  [ "$(echo "$result" | grep -c .)" -eq 1 ] || fail "level $n: expected one result, the trace has: $result"
  echo "$result" | grep -q "\"level\":$n,\"shownLevel\":$n" || fail "level $n: the result is of another level: $result"
  outcome=$(echo "$line" | sed 's/.* result=\([a-z]*\) .*/\1/')
  echo "$result" | grep -q "\"success\":$([ "$outcome" = success ] && echo true || echo false)" ||
    fail "level $n: summary says $outcome, the trace: $result"
  grep -q '"level":"error"' "$t" && fail "level $n: errors logged: $(grep '"level":"error"' "$t" | head -3)"
  summary+="$line"$'\n'
done
printf '%s' "$summary"
echo "ok"
