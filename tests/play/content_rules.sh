#!/usr/bin/env bash
# --validate-content's layer and trigger rules, each broken once in a small copy of content.
# Usage: content_rules.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

game="$work/content/Assets/GameMain"
mkdir -p "$game/Scenes" "$game/Prefabs/Monsters" "$game/Prefabs/Effects" "$game/Configs"
cp "$src/content/Assets/GameMain/Configs/Layers.json" "$game/Configs/"

# Clean: a level trigger on "Trigger", a solid collider on "Default", a monster whose collider part is
# on "Monster", and a collider on "Default" in a prefab that is no monster.
cat >"$game/Scenes/Level9.json" <<'JSON'
{"roots": [{"name": "Road", "children": [
  {"name": "Spot", "layer": "Trigger", "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "Wall", "components": [{"type": "BoxCollider"}]}]}]}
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

# Broken: the level trigger back on "Default", and a monster part without its own layer (the root's
# layer does not carry over to it).
sed -i 's/"layer": "Trigger", //' "$game/Scenes/Level9.json"
sed -i 's/{"name": "Body", "layer": "Monster", /{"name": "Body", /' "$game/Prefabs/Monsters/MonsterX.json"
out=$("$bin" --validate-content --content "$work/content" 2>/dev/null); rc=$?
[ "$out" = "content: 3 files checked, 2 with faults" ] || fail "summary: $out"
err=$("$bin" --validate-content --content "$work/content" 2>&1 >/dev/null)
[ "$rc" -eq 2 ] || fail "broken content: exit $rc, expected 2"
echo "$err" | grep -qx "Assets/GameMain/Scenes/Level9.json: Road/Spot: trigger collider on layer 'Default' .*" ||
  fail "no fault for the Default trigger: $err"
echo "$err" | grep -qx "Assets/GameMain/Prefabs/Monsters/MonsterX.json: MonsterX/Body: collider on layer 'Default' .*" ||
  fail "no fault for the monster part: $err"
[ "$(echo "$err" | wc -l)" -eq 2 ] || fail "expected exactly two faults: $err"
echo "ok"
