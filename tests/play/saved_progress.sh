#!/usr/bin/env bash
# Progress kept across runs of the binary on one save folder, and the analytics reports of each level:
# a win (key N, then "SuccessBtn") advances the saved level, a loss (key R, then "FailBtn") keeps it,
# winning the last level of the content (MaxLevelCount, read from the content) wraps back to level 1
# while the number shown to the player counts on. Every start, win and loss is reported as "Level{n}"
# with the shown number, in the trace and in the save folder's analytics log.
# Usage: saved_progress.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save="$work/save"
t=""
fail() {
  echo "FAIL: $*"
  [ -n "$t" ] && { echo "--- trace ($t):"; grep -E '"kind":"(scene|result|analytics|save|input)"' "$t" | grep -v '"op":"progress"' | tail -40; }
  echo "--- save: $(cat "$save/Settings.json" 2>/dev/null)"
  exit 1
}

max=$(sed -n 's/^MaxLevelCount *= *\([0-9]*\) *$/\1/p' "$src/content/Assets/GameMain/Configs/DefaultConfig.txt")
[ -n "$max" ] && [ "$max" -ge 1 ] || fail "no MaxLevelCount in the content's DefaultConfig.txt"

# saved FIELD: the field of the saved user record ("Setting.User" holds it as JSON text).
saved() {
  python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(json.loads(d["Setting.User"])[sys.argv[2]])' \
    "$save/Settings.json" "$1" 2>/dev/null || echo none
}
# play NAME ACTIONS...: one run on the save folder; each action, "win" or "lose", starts the level,
# ends it with the key and presses the result form's button.
play() {
  local name="$1" at=1 actions="" a
  shift
  t="$work/$name.jsonl"
  for a in "$@"; do
    case "$a" in
      win) actions+="{\"t\": $at, \"tap\": \"StartButton\"}, {\"t\": $((at + 1)), \"key\": \"N\"}, {\"t\": $((at + 2)), \"tap\": \"SuccessBtn\"}, " ;;
      lose) actions+="{\"t\": $at, \"tap\": \"StartButton\"}, {\"t\": $((at + 1)), \"key\": \"R\"}, {\"t\": $((at + 2)), \"tap\": \"FailBtn\"}, " ;;
    esac
    at=$((at + 4))
  done
  echo "[${actions}{\"t\": $((at - 1)), \"quit\": true}]" >"$work/$name.json"
  "$bin" --headless --content "$src/content" --save-dir "$save" --seed 5 --trace "$t" --script "$work/$name.json" \
    >"$work/$name.txt" 2>&1 || fail "$name: run exited with $?: $(tail -3 "$work/$name.txt")"
  grep -q '"level":"error"' "$t" && fail "$name: errors logged: $(grep '"level":"error"' "$t" | head -3)"
  grep -q 'to tap; skipped' "$t" && fail "$name: a tap found no button: $(grep 'to tap; skipped' "$t" | head -1)"
  return 0
}
# The levels loaded, in order, as numbers: "1 2 2".
levels_loaded() {
  grep '"kind":"scene"' "$t" | grep '"op":"loaded"' | sed -n 's/.*Scenes\/Level\([0-9]*\)\.json.*/\1/p' | tr '\n' ' '
}
# The analytics reports, in order: "start:Level1 complete:Level1".
reports() {
  grep '"kind":"analytics"' "$t" | python3 -c '
import json, sys
print(" ".join("%s:%s" % (d["status"], ",".join(d["names"])) for d in map(json.loads, sys.stdin)))'
}
expect() { [ "$2" = "$3" ] || fail "$1: expected '$3', the run showed '$2'"; }

# First run: level 1, won; level 2 (or level 1 again with a single level) is loaded and saved.
next=$((1 % max + 1))
play first win
expect "first run, levels loaded" "$(levels_loaded)" "1 $next "
expect "first run, analytics" "$(reports)" "start:Level1 complete:Level1"
expect "first run, saved level" "$(saved LevelIndex)" "$next"
expect "first run, saved shown level" "$(saved UILevelIndex)" 2

# Second run: it begins at the saved level, shown as 2; lost, the same level is loaded again and the
# save does not change.
cp "$save/Settings.json" "$work/before_loss.json"
play second lose
expect "second run, levels loaded" "$(levels_loaded)" "$next $next "
expect "second run, analytics" "$(reports)" "start:Level2 fail:Level2"
grep -q '"kind":"save".*"Setting.User"' "$t" && fail "second run: the loss saved the user's progress"
cmp -s "$work/before_loss.json" "$save/Settings.json" || fail "second run: the save changed after a loss"
grep -q "\"kind\":\"result\",\"level\":$next,\"shownLevel\":2,\"success\":false" "$t" ||
  fail "second run: expected a loss of level $next shown as 2: $(grep '"kind":"result"' "$t")"

# Third run: it begins at the same level; every level from there to the last is won, and the win of
# the last wraps the saved level to 1 while the shown number goes on to MaxLevelCount + 1.
wins=()
expected_levels="$next "
expected_reports=""
for n in $(seq 2 "$max"); do
  wins+=(win)
  expected_levels+="$((n % max + 1)) "
  expected_reports+="start:Level$n complete:Level$n "
done
if [ "$max" -ge 2 ]; then
  play third "${wins[@]}"
  expect "third run, levels loaded" "$(levels_loaded)" "$expected_levels"
  expect "third run, analytics" "$(reports) " "$expected_reports"
fi
expect "after level $max, saved level" "$(saved LevelIndex)" 1
expect "after level $max, saved shown level" "$(saved UILevelIndex)" "$((max + 1))"

# Fourth run: level 1 again, shown and reported as MaxLevelCount + 1.
play fourth lose
shown=$((max + 1))
expect "fourth run, levels loaded" "$(levels_loaded)" "1 1 "
expect "fourth run, analytics" "$(reports)" "start:Level$shown fail:Level$shown"
grep -q "\"kind\":\"result\",\"level\":1,\"shownLevel\":$shown,\"success\":false" "$t" ||
  fail "fourth run: expected a loss of level 1 shown as $shown: $(grep '"kind":"result"' "$t")"

# The save folder's analytics log holds every report of the four runs, in order, with score 0.
t=""
log="$save/analytics.jsonl"
[ -f "$log" ] || fail "no analytics log in the save folder"
all=$(python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
bad = [l for l in lines if l["score"] != 0]
print("bad score" if bad else " ".join("%s:%s" % (d["status"], ",".join(d["names"])) for d in lines))' "$log")
expect "analytics log" "$all" "start:Level1 complete:Level1 start:Level2 fail:Level2 ${expected_reports}start:Level$shown fail:Level$shown"
echo "ok"
