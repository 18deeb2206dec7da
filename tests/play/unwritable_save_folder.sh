#!/usr/bin/env bash
# A save folder that can not be written: the bot plays on, the settings store says so once (an error
# line) and the analytics log once (a warning), what was saved before stays as it was and loads, and
# once the folder can be written again the store's retry saves the progress.
# Cases: a file where the folder should be, a folder under /proc (no way back for either); then, in a
# mount namespace of the test's own where this machine allows one (root runs write through chmod), a
# read-only bind mount that is made writable again and a full disk (a small tmpfs) that gets room again.
# Usage: unwritable_save_folder.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"

# A saved record: level 1 of the content shown as level 4 (a player who went round once).
record() {
  printf '{"Setting.Language": "English", "Setting.User": "{\\"GoldCount\\":0,\\"LevelIndex\\":1,\\"UILevelIndex\\":4,\\"GameCount\\":0,\\"OpenLuckyBoxIndex\\":1,\\"OwnerKeyCount\\":0}"}\n'
}
shown() { python3 -c 'import json,sys; print(json.loads(json.load(open(sys.argv[1]))["Setting.User"])["UILevelIndex"])' "$1"; }
messages() { grep -E '"level":"(warning|error)"' "$1"; }
count() { grep -c "$2" "$1"; }

# Plays LEVELS levels into FOLDER in the background; sets $pid. Output in $work/NAME.{out,trace}.
start() {
  local name="$1" folder="$2" levels="$3"
  "$bin" --headless --autoplay --levels "$levels" --bot-skill 1 --content "$src/content" --save-dir "$folder" \
    --trace "$work/$name.trace" --log-level off >"$work/$name.out" 2>&1 &
  pid=$!
}

# The run's messages: the one error of the settings store, at most one analytics warning, nothing else.
check_messages() {
  local name="$1" t="$work/$name.trace"
  [ "$(count "$t" '"level":"error"')" -eq 1 ] || fail "$name: $(count "$t" '"level":"error"') errors: $(messages "$t")"
  grep '"level":"error"' "$t" | grep -q 'Settings are not saved: ' || fail "$name: the error: $(messages "$t")"
  [ "$(messages "$t" | grep -vc 'Settings are not saved: \|Analytics event .* is not written to')" -eq 0 ] ||
    fail "$name: other messages: $(messages "$t")"
  [ "$(count "$t" 'Analytics event .* is not written to')" -le 1 ] || fail "$name: analytics warned more than once"
}

if [ "${1:-}" = --in-namespace ]; then
  bin="$2" src="$3" work="$4"
  fail() { echo "FAIL: $*"; exit 1; }
  mkdir -p "$work/ro" "$work/full"
  if ! mount --bind "$work/ro" "$work/ro" 2>/dev/null || ! mount -t tmpfs -o size=256k tmpfs "$work/full" 2>/dev/null; then
    exit 77
  fi
  record >"$work/ro/Settings.json"
  mount -o remount,bind,ro "$work/ro" || exit 77
  record >"$work/full/Settings.json"
  dd if=/dev/zero of="$work/full/filler" bs=4k >/dev/null 2>&1
  for c in "read-only|$work/ro|mount -o remount,bind,rw $work/ro" "full|$work/full|rm $work/full/filler"; do
    IFS='|' read -r name folder mend <<<"$c"
    record >"$work/before.json"
    # Six levels, so that the run is still playing when the folder is mended (a headless level takes
    # well under a second now); its last save and the retries need to see the mended folder.
    start "$name" "$folder" 6
    t="$work/$name.trace"
    for _ in $(seq 1 1200); do
      grep -q 'Settings are not saved' "$t" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    grep -q 'Settings are not saved' "$t" || fail "$name: the save did not fail: $(messages "$t")"
    cmp -s "$work/before.json" "$folder/Settings.json" || fail "$name: the saved file changed"
    # What was saved loads: a run of its own reads it without a word about the file.
    "$bin" --headless --frames 1 --content "$src/content" --save-dir "$folder" --trace "$work/$name.load" \
      --log-level off >/dev/null 2>&1 || fail "$name: the loading run failed"
    messages "$work/$name.load" | grep -v 'another run is using the save folder' | grep -q . &&
      fail "$name: the loading run: $(messages "$work/$name.load")"
    $mend || fail "$name: could not make the folder writable again"
    wait "$pid" || fail "$name: the run exited with $?"
    [ "$(grep -c '^level=' "$work/$name.out")" -eq 6 ] || fail "$name: the bot did not play on: $(cat "$work/$name.out")"
    check_messages "$name"
    grep -q 'Settings are saved again after [0-9]* failed tries' "$t" || fail "$name: no save after the mend"
    won=$(grep -c ' result=success ' "$work/$name.out")
    [ "$(shown "$folder/Settings.json")" -eq $((4 + won)) ] ||
      fail "$name: saved level $(shown "$folder/Settings.json") after $won wins from level 4"
    grep -q '"Setting.Language": "English"' "$folder/Settings.json" || fail "$name: the other setting was lost"
    echo "ok: $name folder, saved again after the mend"
  done
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 0; }

# No way back: a file where the folder should be, and a folder under /proc, where nothing can be made.
echo "not a folder" >"$work/in-the-way"
for c in "file|$work/in-the-way" "proc|/proc/rotorwatch-save"; do
  IFS='|' read -r name folder <<<"$c"
  start "$name" "$folder" 2
  wait "$pid" || fail "$name: the run exited with $?: $(tail -3 "$work/$name.out")"
  [ "$(grep -c '^level=' "$work/$name.out")" -eq 2 ] || fail "$name: the bot did not play on: $(cat "$work/$name.out")"
  check_messages "$name"
  echo "ok: $name in the save folder's place"
done
[ "$(cat "$work/in-the-way")" = "not a folder" ] || fail "the file in the folder's place changed"

if unshare -m --propagation private true 2>/dev/null; then
  unshare -m --propagation private bash "$0" --in-namespace "$bin" "$src" "$work"
  rc=$?
  [ "$rc" -eq 77 ] && echo "SKIP (read-only and full folders): no mounts in a namespace of our own here"
  [ "$rc" -eq 0 ] || [ "$rc" -eq 77 ] || exit "$rc"
else
  echo "SKIP (read-only and full folders): no mount namespace of our own here"
fi
echo "ok"
