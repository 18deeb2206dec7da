#!/usr/bin/env bash
# --validate-content's layer and trigger rules, each broken once in a copy of the shipped content.
# Usage: content_rules.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

game="$work/content/Assets/GameMain"
cp -r "$src/content" "$work/content"

# Clean: a level trigger on "Trigger", a solid collider on "Default", a monster whose collider part is
# on "Monster", a collider on "Default" in a prefab that is no monster, and a speed trigger that
# sits on its own trigger collider.
cat >"$game/Scenes/Rules.json" <<'JSON'
{"roots": [{"name": "Road", "children": [
  {"name": "Spot", "layer": "Trigger", "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "Wall", "components": [{"type": "BoxCollider"}]},
  {"name": "Slow", "layer": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "GameSpeedComponent", "m_GameSpeed": 0.5}],
   "children": [{"name": "Sign", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]}]}]}
JSON
cat >"$game/Prefabs/Monsters/MonsterX.json" <<'JSON'
{"name": "MonsterX", "layer": "Monster", "children": [
  {"name": "Body", "layer": "Monster", "components": [{"type": "CapsuleCollider"}]},
  {"name": "Head", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]}
JSON
cat >"$game/Prefabs/Effects/Crate.json" <<'JSON'
{"name": "Crate", "components": [{"type": "BoxCollider"}]}
JSON
out=$("$bin" --validate-content --content "$work/content" 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "clean content: exit $rc: $out"

# Broken: the level trigger back on "Default", a monster part without its own layer (the root's
# layer does not carry over to it), and the speed trigger's logic moved onto a child that no trigger
# contact reaches.
cat >"$game/Scenes/Rules.json" <<'JSON'
{"roots": [{"name": "Road", "children": [
  {"name": "Spot", "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "Wall", "components": [{"type": "BoxCollider"}]},
  {"name": "Slow", "layer": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true}],
   "children": [{"name": "Sign", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
    {"type": "GameSpeedComponent", "m_GameSpeed": 0.5}]}]}]}]}
JSON
sed -i 's/{"name": "Body", "layer": "Monster", /{"name": "Body", /' "$game/Prefabs/Monsters/MonsterX.json"
out=$("$bin" --validate-content --content "$work/content" 2>/dev/null); rc=$?
echo "$out" | grep -qxE "content: [0-9]+ files checked, 2 with faults" || fail "summary: $out"
err=$("$bin" --validate-content --content "$work/content" 2>&1 >/dev/null)
[ "$rc" -eq 2 ] || fail "broken content: exit $rc, expected 2"
echo "$err" | grep -qx "Assets/GameMain/Scenes/Rules.json: Road/Spot: trigger collider on layer 'Default' .*" ||
  fail "no fault for the Default trigger: $err"
echo "$err" | grep -qx "Assets/GameMain/Prefabs/Monsters/MonsterX.json: MonsterX/Body: collider on layer 'Default' .*" ||
  fail "no fault for the monster part: $err"
echo "$err" | grep -qx "Assets/GameMain/Scenes/Rules.json: Road/Slow/Sign: 'GameSpeedComponent' reacts to triggers, .*" ||
  fail "no fault for the speed trigger without a collider: $err"
[ "$(echo "$err" | wc -l)" -eq 3 ] || fail "expected exactly three faults: $err"
echo "ok"
