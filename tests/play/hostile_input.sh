#!/usr/bin/env bash
# Hostile input to the binary: option values that once ran forever, numbers out of range in scripts
# and content, a bad MaxLevelCount, a trace that cannot be written, and two runs on one save folder.
# Usage: hostile_input.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { timeout 20 "$bin" --headless --content "$src/content" --save-dir "$work/save" "$@"; }

for args in "--dt nan" "--seconds nan" "--frames 9223372036854775808" "--dt inf" "--levels 1e999"; do
  # shellcheck disable=SC2086
  out=$(run $args 2>&1); rc=$?
  [ "$rc" -eq 2 ] || fail "$args: exit $rc, expected 2"
  [ "$(echo "$out" | wc -l)" -eq 1 ] || fail "$args: more than one line: $out"
done

printf '[\n  {"t": 0.1, "key": "N"},\n  {"t": 1e999, "quit": true}\n]\n' >"$work/overflow.json"
out=$(run --script "$work/overflow.json" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "script with 1e999: exit $rc, expected 2"
echo "$out" | grep -q "overflow.json:3" || fail "script with 1e999 names no file and line: $out"

out=$(run --frames 5 --trace /dev/full 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "--trace /dev/full: exit $rc, expected 1"
echo "$out" | grep -q "^rotorwatch: the trace could not be written$" || fail "--trace /dev/full message: $out"

# MaxLevelCount: missing, not a number, 0 and below stop the start naming the file.
for value in "" "MaxLevelCount = three" "MaxLevelCount = 0" "MaxLevelCount = -2"; do
  rm -rf "$work/content"
  cp -r "$src/content" "$work/content"
  config="$work/content/Assets/GameMain/Configs/DefaultConfig.txt"
  grep -v '^MaxLevelCount' "$config" >"$work/config.txt"
  [ -n "$value" ] && echo "$value" >>"$work/config.txt"
  cp "$work/config.txt" "$config"
  out=$(timeout 20 "$bin" --headless --content "$work/content" --save-dir "$work/save" --frames 60 2>&1); rc=$?
  [ "$rc" -eq 2 ] || fail "'$value': exit $rc, expected 2"
  echo "$out" | grep -q "^rotorwatch: .*MaxLevelCount.*Assets/GameMain/Configs/DefaultConfig.txt" \
    || fail "'$value': the message names no file: $out"
done

# Two runs on one save folder: the second warns and does not save; the first goes on saving.
rm -rf "$work/save"
mkdir -p "$work/save"
printf '{"Setting.Language": "English", "Level": 4}\n' >"$work/save/Settings.json"
cp "$work/save/Settings.json" "$work/before.json"
"$bin" --headless --content "$src/content" --save-dir "$work/save" --frames 100000000 >"$work/first.txt" 2>&1 &
first=$!
for _ in $(seq 100); do
  [ -e "$work/save/Settings.json.lock" ] && break
  sleep 0.05
done
sleep 0.5
out=$(run --frames 30 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "second run: exit $rc: $out"
[ "$(echo "$out" | grep -c "Settings are not saved in this run: another run is using the save folder")" -eq 1 ] \
  || fail "second run did not warn once: $out"
kill -0 "$first" 2>/dev/null || fail "the first run ended early: $(tail -3 "$work/first.txt")"
grep -q "another run" "$work/first.txt" && fail "the first run thinks it is second"
kill "$first"
wait "$first" 2>/dev/null
first=""
cmp -s "$work/before.json" "$work/save/Settings.json" || fail "the save changed: $(cat "$work/save/Settings.json")"
ls "$work/save" | grep -q '\.tmp' && fail "temporary files left: $(ls "$work/save")"
out=$(run --frames 30 2>&1) || fail "third run: $out"
echo "$out" | grep -q "another run" && fail "the lock outlived the first run: $out"
echo "ok"
