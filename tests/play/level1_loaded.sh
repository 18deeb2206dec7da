#!/usr/bin/env bash
# From launch to level 1 loaded with the home form open, seen through the trace of a headless run.
# Usage: level1_loaded.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; grep -v '"kind":"log"' "$work/trace.jsonl" | head -60; exit 1; }

"$bin" --headless --content "$src/content" --save-dir "$work/save" --trace "$work/trace.jsonl" --seconds 3 \
  >"$work/out.txt" 2>&1 || fail "run exited with $?: $(tail -3 "$work/out.txt")"
t="$work/trace.jsonl"

procs=$(grep '"kind":"procedure"' "$t" | sed 's/.*"name":"\([A-Za-z]*\)".*/\1/' | tr '\n' ' ')
[ "$procs" = "ProcedureLaunch ProcedureSplash ProcedurePreload ProcedureMain " ] || fail "procedures: $procs"

line() { grep -n "$1" "$t" | head -1 | cut -d: -f1; }
loaded=$(line '"kind":"scene".*"Assets/GameMain/Scenes/Level1.json".*"op":"loaded"')
home=$(line '"kind":"form".*HomeForm.json.*"op":"opened"')
monsters=$(line '"kind":"entity".*"logic":"MonsterRootEntity".*"op":"shown"')
plane_show=$(line '"kind":"entity".*"logic":"PlaneEntity".*"op":"show"')
ready=$(line '"kind":"state","state":"Loaded"')
for v in loaded home monsters plane_show ready; do [ -n "${!v}" ] || fail "no $v line"; done
[ "$loaded" -lt "$home" ] || fail "home form opened before the scene loaded"
[ "$monsters" -lt "$plane_show" ] || fail "the helicopter was asked for before the monster group was shown"
[ "$plane_show" -lt "$ready" ] || fail "Loaded before the helicopter was shown"
grep -q '"kind":"form".*HomeForm.json.*"op":"close"' <(head -n "$ready" "$t") && fail "home form closed before Loaded"
grep -q '"kind":"event".*"name":"GameChangeSceneEvent".*' "$t" || fail "no scene change events delivered"
grep -q '"level":"error"' "$t" && fail "errors logged: $(grep '"level":"error"' "$t" | head -3)"
# A first run saves nothing of the user's progress.
grep -q '"kind":"save".*"Setting.User"' "$t" && fail "a first run wrote Setting.User"
echo "ok"
