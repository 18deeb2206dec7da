#!/usr/bin/env bash
# scripts/play.sh, the README's run command, on the built binary (ROTORWATCH_BIN: no setup, no build):
# without a display, and with a display that cannot be reached, it says so in one line and the bot
# plays headless, a summary line per level; under a virtual X server it opens the game's window;
# asked for --headless it runs as asked.
# Usage: play_script.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- stdout:"; cat "$work/out.txt"; echo "--- stderr:"; tail -5 "$work/err.txt"; exit 1; }
pattern='^level=[0-9]+ result=(success|fail) seconds=[0-9]+\.[0-9] rescued=[0-9]+ shots=[0-9]+ hits=[0-9]+$'
# Mesa's software driver keeps allocations until exit that the leak checker cannot name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# play ENV... -- ARGS...: play.sh in an environment of only ENV (and PATH, HOME), from another folder.
play() {
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  (cd "$work" && env -i PATH="$PATH" HOME="$work" ROTORWATCH_BIN="$bin" SDL_AUDIODRIVER=dummy \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} "${env[@]}" timeout 600 bash "$src/scripts/play.sh" "$@" \
    >"$work/out.txt" 2>"$work/err.txt")
}
# summaries N: stdout is the one note line, then N summary lines for levels 1 to N.
summaries() {
  [ "$(grep -c '^play.sh: ' "$work/out.txt")" -eq 1 ] || fail "expected one note line from play.sh"
  local lines
  lines=$(grep -v '^play.sh: ' "$work/out.txt")
  [ "$(echo "$lines" | grep -c .)" -eq "$1" ] || fail "expected $1 summary lines"
  echo "$lines" | grep -Evq "$pattern" && fail "a summary line out of shape"
  [ "$(echo "$lines" | head -1 | cut -d' ' -f1)" = level=1 ] || fail "the bot did not begin at level 1"
  return 0
}

# No display at all: one note, then the bot's three levels headless.
play -- --save-dir "$work/save1"
rc=$?
[ "$rc" -eq 0 ] || fail "without a display: expected exit 0, got $rc"
head -1 "$work/out.txt" | grep -qx "play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the bot plays instead, headless (--headless --autoplay --levels 3 --log-level warning --save-dir $work/save1)" ||
  fail "without a display: the first line is not the note: $(head -1 "$work/out.txt")"
summaries 3

# A display that is set but is no X server: the game's window fails (exit code 3 asked for by
# --require-window), play.sh says so and falls back. One level is enough here.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
play DISPLAY=":$n" -- --save-dir "$work/save2" --levels 1
rc=$?
[ "$rc" -eq 0 ] || fail "display :$n: expected exit 0, got $rc"
grep -q "^rotorwatch: no window: " "$work/err.txt" || fail "display :$n: the game did not say why it had no window"
head -1 "$work/out.txt" | grep -q "^play.sh: no window could be opened on display ':$n': the bot plays instead, headless (--headless --autoplay --log-level warning --save-dir " ||
  fail "display :$n: the first line is not the note: $(head -1 "$work/out.txt")"
summaries 1

# Asked for headless: no note, no bot, the run as asked.
play -- --headless --frames 30 --save-dir "$work/save3"
rc=$?
[ "$rc" -eq 0 ] || fail "--headless: expected exit 0, got $rc"
[ ! -s "$work/out.txt" ] || fail "--headless: expected nothing on stdout"
grep -q "run ended after 30 frames" "$work/err.txt" || fail "--headless: the run did not end after its 30 frames"

# A display: the game's own window on it, a person's to play.
if ! command -v xvfb-run >/dev/null; then
  echo "SKIP (window part): no xvfb-run"
  echo "ok"
  exit 0
fi
(cd "$work" && SDL_AUDIODRIVER=dummy ROTORWATCH_BIN="$bin" xvfb-run -a timeout 120 bash "$src/scripts/play.sh" \
  --seconds 2 --save-dir "$work/save4" --window 180x320 >"$work/out.txt" 2>"$work/err.txt")
rc=$?
if grep -q "OpenGL 3.3 did not start\|no OpenGL 3.3 core context" "$work/err.txt"; then
  echo "SKIP (window part): no OpenGL context under xvfb-run"
else
  grep -q "play.sh: " "$work/out.txt" && fail "with a display: play.sh fell back to the bot"
  [ "$rc" -eq 0 ] || fail "with a display: expected exit 0, got $rc"
  grep -q "window 180x320 on SDL video driver 'x11'" "$work/err.txt" || fail "with a display: no X11 window"
  grep -q "autoplay" "$work/err.txt" && fail "with a display: the bot played"
fi
echo "ok"
