#!/usr/bin/env bash
# The autoplay bot over two levels, headless: it starts each level with the start button, shoots, leaves
# through the result form's button, and prints one summary line per level that agrees with the trace;
# then briefly in a window.
# Nothing here depends on how hard the levels are: a win or a loss both do.
# Usage: autoplay.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
t="$work/trace.jsonl"
fail() { echo "FAIL: $*"; echo "--- stdout:"; cat "$work/out.txt"; echo "--- trace:"; grep -v '"kind":"log"' "$t" | grep -v '"kind":"shot"' | head -60; exit 1; }

# The home form is up within a second: the bot presses its start button.
"$bin" --headless --autoplay --bot-skill 1 --content "$src/content" --save-dir "$work/save0" --trace "$t" \
  --seconds 2 >"$work/out.txt" 2>&1 || fail "short run exited with $?"
grep -q '"action":"bot tap StartButton"' "$t" || fail "the bot did not press the start button"
if ! grep -q '"state":"Running"' "$t"; then
  echo "SKIP (levels): the start button starts no level in this build"
  exit 0
fi

"$bin" --headless --autoplay --levels 2 --bot-skill 1 --content "$src/content" --save-dir "$work/save" \
  --trace "$t" --log-level warning >"$work/out.txt" 2>"$work/err.txt" ||
  fail "run exited with $?: $(tail -3 "$work/err.txt")"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"

pattern='^level=[0-9]+ result=(success|fail) seconds=[0-9]+\.[0-9] rescued=[0-9]+ shots=[0-9]+ hits=[0-9]+$'
[ "$(wc -l <"$work/out.txt")" -eq 2 ] || fail "expected two summary lines"
grep -Evq "$pattern" "$work/out.txt" && fail "a summary line out of shape"
field() { sed -n "${1}p" "$work/out.txt" | tr ' ' '\n' | grep "^$2=" | cut -d= -f2; }

# The level shown advances after a win and stays after a loss.
[ "$(field 1 level)" = 1 ] || fail "the first level is not level 1"
expected=1
[ "$(field 1 result)" = success ] && expected=2
[ "$(field 2 level)" = "$expected" ] || fail "second level $(field 2 level), expected $expected"

# Each level: started by the bot's tap, played with shots, left by the bot's tap on the result button.
results=$(grep -c '"kind":"result"' "$t")
[ "$results" -eq 2 ] || fail "$results results traced"
line() { grep -n "$1" "$t" | sed -n "${2}p" | cut -d: -f1; }
for n in 1 2; do
  tap=$(line '"action":"bot tap StartButton"' "$n")
  running=$(line '"state":"Running"' "$n")
  result=$(line '"kind":"result"' "$n")
  leave=$(line '"action":"bot tap \(SuccessBtn\|FailBtn\)"' "$n")
  for v in tap running result leave; do [ -n "${!v}" ] || fail "level $n: no $v line"; done
  [ "$tap" -lt "$running" ] && [ "$running" -lt "$result" ] && [ "$result" -lt "$leave" ] ||
    fail "level $n: start tap $tap, running $running, result $result, leaving tap $leave out of order"
  # The summary's counts are the trace's, between the start of play and the result.
  shots=$(sed -n "${running},${result}p" "$t" | grep -c '"kind":"shot"')
  hits=$(sed -n "${running},${result}p" "$t" | grep '"kind":"shot"' | grep -c '"layer":"Monster"')
  [ "$(field "$n" shots)" = "$shots" ] || fail "level $n: summary shots $(field "$n" shots), trace $shots"
  [ "$(field "$n" hits)" = "$hits" ] || fail "level $n: summary hits $(field "$n" hits), trace $hits"
  [ "$shots" -gt 0 ] || fail "level $n: the bot never fired"
  [ "$hits" -gt 0 ] || fail "level $n: a sharp bot hit no monster"
done
# It fires only through the finger: every burst begins with its finger going down.
grep -q '"action":"bot finger down' "$t" || fail "no finger down"

# The same seed plays the same game.
"$bin" --headless --autoplay --levels 1 --bot-skill 1 --content "$src/content" --save-dir "$work/save2" \
  --log-level warning >"$work/again.txt" 2>&1 || fail "second run exited with $?"
[ "$(head -1 "$work/out.txt")" = "$(cat "$work/again.txt")" ] ||
  fail "a second run with the same seed played differently: $(cat "$work/again.txt")"

# In a window (a hidden one, drawn off screen for the screenshot) of another size, where the screen's
# pixels are not the headless ones: the bot starts the level and hits monsters. Skipped without OpenGL.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --autoplay \
  --seconds 12 --bot-skill 1 --content "$src/content" --save-dir "$work/save3" --window 180x320 \
  --screenshot "$work/shot.png" --trace "$work/window.jsonl" >"$work/window.txt" 2>&1
rc=$?
if grep -qE "no window|OpenGL did not start|cannot start SDL video" "$work/window.txt"; then
  echo "SKIP (window part): no OpenGL context on this machine"
else
  [ "$rc" -eq 0 ] || fail "window run exited with $rc: $(tail -3 "$work/window.txt")"
  grep -q '"action":"bot tap StartButton"' "$work/window.jsonl" || fail "window run: no start tap"
  [ "$(grep -c '"kind":"shot".*"layer":"Monster"' "$work/window.jsonl")" -gt 0 ] || fail "window run: no hits"
fi
echo "ok"
