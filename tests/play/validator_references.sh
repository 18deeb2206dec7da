#!/usr/bin/env bash
# --validate-content on the shipped content (clean, silent) and on copies of it with one reference
# of each kind broken: each must fail with exit code 2 and a line naming the file and the node, row
# or line at fault.
# Usage: validator_references.sh BINARY SOURCE_DIR
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$bin" --validate-content --content "$src/content" 2>"$work/err"); rc=$?
[ "$rc" -eq 0 ] || fail "shipped content: exit $rc: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "shipped content: the validator printed warnings or faults: $(cat "$work/err")"
echo "$out" | grep -qE '^content: [0-9]+ files checked, 0 with faults$' || fail "shipped content summary: $out"

G=Assets/GameMain
T=$G/DataTables

# Edits of the copy under "$c" (the content root).
json_edit() {  # FILE PYTHON: d is the document, find(d, name) the first node of that name
  python3 - "$c/$1" "$2" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
d = json.load(open(path))
def nodes(n):
    yield n
    for child in n.get("children", []):
        yield from nodes(child)
def all_nodes(d):
    for r in d.get("roots", [d]):
        yield from nodes(r)
def find(d, name):
    return next(n for n in all_nodes(d) if n.get("name") == name)
def with_component(d, kind):
    return next(n for n in all_nodes(d) if any(c.get("type") == kind for c in n.get("components", [])))
def drop(d, name):
    for n in all_nodes(d):
        n["children"] = [c for c in n.get("children", []) if c.get("name") != name]
exec(code)
json.dump(d, open(path, "w"), indent=1)
PY
}
row_set() {  # TABLE ID COLUMN VALUE (columns counted from 0, as the table's lines)
  python3 - "$c/$T/$1.txt" "$2" "$3" "$4" <<'PY'
import sys
path, rid, col, value = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
lines = open(path).read().split("\n")
for i, line in enumerate(lines):
    cols = line.split("\t")
    if not line.startswith("#") and len(cols) > 1 and cols[1] == rid:
        cols[col] = value
        lines[i] = "\t".join(cols)
open(path, "w").write("\n".join(lines))
PY
}
row_drop() { awk -F'\t' -v id="$2" '$0 ~ /^#/ || $2 != id' "$c/$T/$1.txt" >"$work/t" && mv "$work/t" "$c/$T/$1.txt"; }
config_set() { sed -i "s/^$1 = .*/$1 = $2/" "$c/$G/Configs/DefaultConfig.txt"; }

c="$work/content"
# name | edit | the fault line (an extended regex matched against a whole line)
cases=(
  "missing prefab file|rm $c/$G/Prefabs/Weapons/BoxRade3.json|^$T/Entity.txt: row 71003 \(line [0-9]+\): the prefab '$G/Prefabs/Weapons/BoxRade3.json' does not exist$"
  "scene row pointing nowhere|row_set Scene 2 3 $G/Scenes/Nowhere.json|^$T/Scene.txt: row 2 \(line [0-9]+\): the scene '$G/Scenes/Nowhere.json' does not exist$"
  "monster id without a monster row|row_set LevelConfig 1 7 99|^$T/LevelConfig.txt: row 1 \(line [0-9]+\): MonsterID2 is 99: there is no such row in the Monster table$"
  "monster row without an entity row|row_set Monster 2 3 10099|^$T/Monster.txt: row 2 \(line [0-9]+\): EntityUID is 10099: there is no such row in the Entity table$"
  "gun that is no entity|row_drop Entity 40001|^$T/Gun.txt: row 40001 \(line [0-9]+\): the gun's entity type is 40001: there is no such row in the Entity table$"
  "weapon box that is no entity|row_set LevelRade 1 3 71099|^$T/LevelRade.txt: row 1 \(line [0-9]+\): RadeId1 is 71099: there is no such row in the Entity table$"
  "missing sound file|rm $c/$G/Sounds/GunFire.wav|^$T/Sound.txt: row 1002 \(line [0-9]+\): the sound '$G/Sounds/GunFire.wav' does not exist$"
  "missing music file|rm $c/$G/Music/Helicopter.wav|^$T/Music.txt: row 1003 \(line [0-9]+\): the music '$G/Music/Helicopter.wav' does not exist$"
  "button click without a UI sound row|row_drop UISound 2001|^$G/UI/HomeForm.json: HomeForm/StartButton: clickSound is 2001: there is no such row in the UISound table$"
  "sound the code plays without a row|row_drop Sound 1002|^$T/Sound.txt: there is no row 1002: the game plays it$"
  "form in no UI group|row_set UIForm 101 4 Nowhere|^$T/UIForm.txt: row 101 \(line [0-9]+\): UIGroupName 'Nowhere' is not a UI group of Groups.json$"
  "broken table row|row_set Gun 40001 5 fast|^$T/Gun.txt: line [0-9]+: Column 5 value 'fast' is not an integer.$"
  "table row with a column missing|row_set LevelConfig 2 11 ''|^$T/LevelConfig.txt: line [0-9]+: .*$"
  "repeated table id|row_set Gun 40001 1 40002|^$T/Gun.txt: line [0-9]+: the row id '40002' is repeated.$"
  "missing level row|row_drop LevelRade 1|^$T/LevelRade.txt: there is no row for level 1 \(MaxLevelCount is [0-9]+\)$"
  "bad MaxLevelCount|config_set MaxLevelCount 0|^$G/Configs/DefaultConfig.txt: line [0-9]+: 'MaxLevelCount' is '0': expected a whole number of at least 1 .*$"
  "gun id without a Gun row|config_set Game.GunnerID 40009|^$G/Configs/DefaultConfig.txt: line [0-9]+: 'Game.GunnerID' is 40009: there is no such row in the Gun table$"
  "config key left out|sed -i /^Gun.SpeedFirePoint/d $c/$G/Configs/DefaultConfig.txt|^$G/Configs/DefaultConfig.txt: 'Gun.SpeedFirePoint' is missing: the game reads .*$"
  "ShowBullet not a bool|config_set Game.ShowBullet maybe|^$G/Configs/DefaultConfig.txt: line [0-9]+: 'Game.ShowBullet' is 'maybe': expected true or false .*$"
  "more starting survivors than markers|config_set Game.NPCStart 99|^$G/Prefabs/Survivors/NpcRoot.json: NpcRoot: [0-9]+ markers, but 'Game.NPCStart' starts 99 survivors .*$"
  "scene written as {}|echo {} >$c/$G/Scenes/Level2.json|^$G/Scenes/Level2.json: not a scene: .*$"
  "start scene without the desk view|json_edit $G/Scenes/Start.json 'find(d, \"DeskView\")[\"name\"] = \"Elsewhere\"'|^$G/Scenes/Start.json: DeskView: no active node of that name with a CustomViewPort: .*$"
  "what the game logs while a file loads|json_edit $G/Scenes/Start.json 'find(d, \"CameraRender\")[\"name\"] = \"Elsewhere\"'|^$G/Scenes/Start.json: the game logs on loading: No \"CameraRender\" object: .*$"
  "trigger named 7|json_edit $G/Scenes/Level1.json 'with_component(d, \"ShowMonster\")[\"name\"] = \"7\"'|^$G/Scenes/Level1.json: ([^:]+/)?7: a monster trigger is named by its monster number, 0 to 5$"
  "level without its road|json_edit $G/Scenes/Level3.json 'drop(d, \"NpcPath\"); d[\"roots\"] = [r for r in d[\"roots\"] if r.get(\"name\") != \"NpcPath\"]'|^$G/Scenes/Level3.json: NpcPath: no active node of that name: .*$"
  "level without birth points|json_edit $G/Scenes/Level1.json 'find(d, \"Boss_birthplace\")[\"children\"] = []'|^$G/Scenes/Level1.json: Boss_birthplace: no children: .*$"
  "removed AttrackPos|json_edit $G/Prefabs/Monsters/Monster2.json 'find(d, \"AttrackPos\")[\"name\"] = \"Elsewhere\"'|^$G/Prefabs/Monsters/Monster2.json: Monster2/AttrackPos: no such node: .*$"
  "monster without a state|json_edit $G/Prefabs/Monsters/Monster1.json 'a = next(c for c in d[\"components\"] if c[\"type\"] == \"Animator\"); a[\"clips\"] = [p for p in a[\"clips\"] if \"Dizzy\" not in p]'|^$G/Prefabs/Monsters/Monster1.json: Monster1: the Animator has no state 'Ani_Monster_Dizzy'$"
  "removed muzzle|json_edit $G/Prefabs/Weapons/Gun2.json 'find(d, \"FirePoint3\")[\"name\"] = \"Muzzle\"'|^$G/Prefabs/Weapons/Gun2.json: [^:]+/FirePoint3: no such node: a muzzle of the gun$"
  "helicopter without its desk grid|json_edit $G/Prefabs/Weapons/Plane.json 'drop(d, \"Grids\")'|^$G/Prefabs/Weapons/Plane.json: Plane/[^:]*Desk/Grids: no such node: .*$"
  "monster group without places|json_edit $G/Prefabs/Monsters/MonsterRoot.json 'find(d, \"PointRoot\")[\"children\"] = []'|^$G/Prefabs/Monsters/MonsterRoot.json: MonsterRoot/PointRoot: 0 places, but level 1 \($G/Scenes/Level1.json\) shows [0-9]+ monsters$"
  "form without its logic|json_edit $G/UI/HomeForm.json 'd[\"components\"] = [c for c in d[\"components\"] if c[\"type\"] != \"HomeForm\"]'|^$G/UI/HomeForm.json: HomeForm: the form's root has no form logic component .*$"
  "missing dictionary key|sed -i /^Home.Start/d $c/$G/Localization/ChineseSimplified/Dictionaries/Default.txt|^$G/Localization/ChineseSimplified/Dictionaries/Default.txt: no key 'Home.Start' \(used by $G/UI/HomeForm.json: HomeForm/[^ ]*Label\)$"
  "missing key the code fills in|sed -i /^Home.Level/d $c/$G/Localization/English/Dictionaries/Default.txt|^$G/Localization/English/Dictionaries/Default.txt: no key 'Home.Level' \(used by .*\)$"
)

bad=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name edit expected <<<"$entry"
  rm -rf "$c" && cp -r "$src/content" "$c"
  eval "$edit" || fail "$name: the edit did not apply"
  err=$("$bin" --validate-content --content "$c" 2>&1 >/dev/null); rc=$?
  if [ "$rc" -ne 2 ]; then
    echo "FAIL: $name: exit $rc, expected 2: $err"; bad=1
  elif ! echo "$err" | grep -qE "$expected"; then
    echo "FAIL: $name: no line matching '$expected' in: $err"; bad=1
  fi
done
[ "$bad" -eq 0 ] || exit 1
echo "ok"
