#!/usr/bin/env bash
# The bad content matrix: each node, component, clip, table row and configuration value the game looks
# up is taken away in turn from a copy of the content (one case per line of bad_content_matrix.tsv),
# and the autoplay bot plays level 1 headless on that copy. First `--validate-content` must report the
# case (exit 2 and a line with the case's validator text). Then every case must print its message, end
# the way its line says, and neither crash (no signal, no sanitizer report) nor hang.
# Usage: bad_content_matrix.sh BINARY SOURCE_DIR [CASE...]   (no CASE: every case of the table)
# RW_MATRIX_JOBS sets how many cases run at once (default 8).
set -u
bin="$1"
src="$2"
shift 2
table="$src/tests/play/bad_content_matrix.tsv"
work=$(mktemp -d)
# RW_MATRIX_KEEP=1 keeps each case's content copy, log and trace for a look afterwards.
if [ -n "${RW_MATRIX_KEEP:-}" ]; then echo "cases kept in $work"; else trap 'rm -rf "$work"' EXIT; fi
jobs="${RW_MATRIX_JOBS:-8}"
# Game seconds of one run: level 1 is decided well within this (the bot wins or loses it in about 40 s).
seconds=90

cat >"$work/edit.py" <<'PY'
"""Takes one thing away from a content copy: edit.py GAME_DIR KIND FILE TARGET"""
import json
import re
import sys

game, kind, file, target = sys.argv[1:5]


def fail(message):
    sys.exit(f"edit: {message}")


def find(doc, path):
    """The node at a path of names: a scene's root name first, or a prefab's root name first."""
    names = path.split("/")
    nodes = doc["roots"] if "roots" in doc else [doc]
    parent, node = None, None
    for name in names:
        match = [n for n in nodes if n.get("name") == name]
        if not match:
            fail(f"no node '{path}' in {file}")
        parent, node = nodes, match[0]
        nodes = node.get("children", [])
    return parent, node


def edit_json(change):
    path = f"{game}/{file}"
    doc = json.load(open(path))
    change(doc)
    json.dump(doc, open(path, "w"), indent=1)


if kind == "node":
    edit_json(lambda doc: (lambda p, n: p.remove(n))(*find(doc, target)))
elif kind == "children":

    def change(doc):
        _, node = find(doc, target)
        if not node.get("children"):
            fail(f"'{target}' has no children")
        node["children"] = []

    edit_json(change)
elif kind in ("component", "clip", "tag"):
    node_path, _, what = target.partition(":")

    def change(doc):
        _, node = find(doc, node_path)
        comps = node.get("components", [])
        if kind == "component":
            kept = [c for c in comps if c.get("type") != what]
            if len(kept) == len(comps):
                fail(f"no component {what} on '{node_path}'")
            node["components"] = kept
        elif kind == "clip":
            animators = [c for c in comps if c.get("type") == "Animator"]
            if not animators:
                fail(f"no Animator on '{node_path}'")
            clips = animators[0]["clips"]
            kept = [c for c in clips if not c.endswith("/" + what + ".json")]
            if len(kept) == len(clips):
                fail(f"no clip {what} on '{node_path}'")
            animators[0]["clips"] = kept
        else:
            if node.get("tag") != what:
                fail(f"'{node_path}' is not tagged {what}")
            node["tag"] = "Untagged"

    edit_json(change)
elif kind == "row":
    path = f"{game}/DataTables/{file}.txt"
    lines = open(path, encoding="utf-8").read().split("\n")
    kept = [l for l in lines if not re.match(rf"^\t{re.escape(target)}\t", l)]
    if len(kept) == len(lines):
        fail(f"no row {target} in {file}")
    open(path, "w", encoding="utf-8").write("\n".join(kept))
elif kind == "config":
    path = f"{game}/Configs/{file}.txt"
    lines = open(path, encoding="utf-8").read().split("\n")
    kept = [l for l in lines if not re.match(rf"^{re.escape(target)}\s*=", l)]
    if len(kept) == len(lines):
        fail(f"no key {target} in {file}")
    open(path, "w", encoding="utf-8").write("\n".join(kept))
else:
    fail(f"unknown kind {kind}")
PY

printf '[{"t": 1.0, "tap": "StartButton"}]\n' >"$work/idle.json"

# One case: prints "ok NAME" or "FAIL NAME: why" (with the end of its log).
run_case() {
  local name="$1" kind="$2" file="$3" target="$4" message="$5" outcome="$6" validator="$7" driver="$8"
  local dir="$work/cases/$name"
  mkdir -p "$dir"
  cp -r "$src/content" "$dir/content"
  if ! python3 "$work/edit.py" "$dir/content/Assets/GameMain" "$kind" "$file" "$target" >"$dir/edit.txt" 2>&1; then
    echo "FAIL $name: the table names nothing to take away: $(cat "$dir/edit.txt")"
    return
  fi
  timeout -k 10 300 "$bin" --validate-content --content "$dir/content" >"$dir/validate.txt" 2>"$dir/validate-err.txt"
  local vrc=$?
  local vwhy=""
  if [ "$validator" = "-" ]; then
    [ "$vrc" -eq 0 ] || vwhy="exit $vrc, expected 0 (the table says it sees nothing)"
  elif [ "$vrc" -ne 2 ]; then
    vwhy="exit $vrc, expected 2"
  elif ! grep -qF -- "$validator" "$dir/validate-err.txt"; then
    vwhy="no line containing: $validator"
  fi
  if [ -n "$vwhy" ]; then
    echo "FAIL $name: --validate-content: $vwhy"
    head -5 "$dir/validate-err.txt" | sed 's/^/    /'
    return
  fi
  local t="$dir/trace.jsonl"
  # bot: the autoplay bot plays the level through; idle: the start button is pressed and nobody shoots,
  # so the horde kills the crowd and the level is lost; safe: idle with the horde kept off the crowd
  # (layer Npc ignores layer Monster), so the crowd rides to the end and boards the helicopter.
  local play
  case "$driver" in
    bot) play=(--autoplay --levels 1 --bot-skill 1) ;;
    idle) play=(--script "$work/idle.json") ;;
    safe)
      play=(--script "$work/idle.json")
      python3 - "$dir/content/Assets/GameMain/Configs/Layers.json" <<'SAFE'
import json, sys
d = json.load(open(sys.argv[1]))
for layer in d["layers"]:
    if layer["name"] == "Npc":
        layer["ignore"].append("Monster")
json.dump(d, open(sys.argv[1], "w"))
SAFE
      ;;
    *) echo "FAIL $name: unknown driver '$driver'"; return ;;
  esac
  timeout -k 10 600 "$bin" --headless "${play[@]}" --seconds "$seconds" \
    --content "$dir/content" --save-dir "$dir/save" --trace "$t" >"$dir/out.txt" 2>"$dir/err.txt"
  local rc=$?
  local why=""
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    why="hung (killed by the outer timeout)"
  elif [ "$rc" -gt 128 ]; then
    why="died of signal $((rc - 128))"
  elif grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|terminate called" "$dir/err.txt"; then
    why="sanitizer or runtime report: $(grep -m1 -E "AddressSanitizer|LeakSanitizer|runtime error:|terminate called" "$dir/err.txt")"
  elif [ "$message" != "-" ] && ! grep -qE -- "$message" "$dir/err.txt"; then
    why="no message matching: $message"
  else
    case "$outcome" in
      plays)
        [ "$rc" -eq 0 ] || why="exit $rc, expected 0"
        [ -z "$why" ] && ! grep -q '"kind":"result"' "$t" && why="the level was never decided"
        ;;
      runs)
        [ "$rc" -eq 0 ] || why="exit $rc, expected 0"
        [ -z "$why" ] && grep -q '"kind":"result"' "$t" && why="a level was decided"
        ;;
      exit\ *) [ "$rc" -eq "${outcome#exit }" ] || why="exit $rc, expected ${outcome#exit }" ;;
      *) why="unknown outcome '$outcome'" ;;
    esac
  fi
  if [ -n "$why" ]; then
    echo "FAIL $name: $why"
    tail -5 "$dir/err.txt" | sed 's/^/    /'
  else
    echo "ok $name"
  fi
}
export -f run_case
export work src bin seconds

# The table: tab-separated, '#' starts a comment line.
grep -v '^#' "$table" | grep -v '^[[:space:]]*$' >"$work/cases.tsv"
if [ $# -gt 0 ]; then
  pattern=$(printf '%s\n' "$@" | sed 's/.*/^&\t/')
  grep -f <(echo "$pattern") "$work/cases.tsv" >"$work/picked.tsv" || true
  mv "$work/picked.tsv" "$work/cases.tsv"
fi
[ -s "$work/cases.tsv" ] || { echo "FAIL: no cases"; exit 1; }
awk -F'\t' 'NF != 8 { print "FAIL: line with " NF " fields, not 8: " $0; bad = 1 } END { exit bad }' \
  "$work/cases.tsv" || exit 1
dups=$(cut -f1 "$work/cases.tsv" | sort | uniq -d)
[ -z "$dups" ] || { echo "FAIL: case names used twice: $dups"; exit 1; }

tr '\t' '\0' <"$work/cases.tsv" | tr '\n' '\0' |
  xargs -0 -n 8 -P "$jobs" bash -c 'run_case "$@"' _ >"$work/results.txt"
sort "$work/results.txt"
total=$(wc -l <"$work/cases.tsv")
passed=$(grep -c '^ok ' "$work/results.txt")
[ "$passed" -eq "$total" ] || { echo "FAIL: $((total - passed)) of $total cases"; exit 1; }
echo "ok ($total cases)"
