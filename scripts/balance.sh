#!/usr/bin/env bash
# Measures the campaign's balance with the autoplay bot and prints a table: for every level, an unopposed
# horde (a script that only presses start), then the bot at each skill over several seeds. Each run starts
# from a fresh save folder set to that level and plays that one level once.
# Usage: scripts/balance.sh [--levels "1 2 ..."] [--skills "1 0.2"] [--seeds "1 2 3"] [--bin BINARY]
#        (defaults: every level of the content, skills 1 and 0.2, seeds 1 to 4)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin="$here/build/default/rotorwatch"
content="$here/content"
levels=""
skills="1 0.2"
seeds="1 2 3 4"
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --skills) skills="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$levels" ]; then
  count=$(sed -n 's/^MaxLevelCount *= *//p' "$content/Assets/GameMain/Configs/DefaultConfig.txt")
  levels=$(seq 1 "$count")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A save folder whose player is at level $1.
save_at() {
  local dir="$work/save.$RANDOM.$RANDOM"
  mkdir -p "$dir"
  printf '{"Setting.User": "{\\"GoldCount\\":0,\\"LevelIndex\\":%d,\\"UILevelIndex\\":%d,\\"GameCount\\":0,\\"OpenLuckyBoxIndex\\":1,\\"OwnerKeyCount\\":0}"}\n' \
    "$1" "$1" >"$dir/Settings.json"
  echo "$dir"
}

cat >"$work/horde.json" <<'JSON'
[
  {"t": 1.0, "tap": "StartButton"},
  {"t": 150.0, "quit": true}
]
JSON

echo "| Level | Road | Unopposed horde | Skill | Seed | Result | Seconds | Rescued | Monsters killed/shown | Hits/shots |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for level in $levels; do
  scene="$content/Assets/GameMain/Scenes/Level$level.json"
  road=$(python3 -c "import json,sys
d = json.load(open(sys.argv[1]))
import math
pts = [c['points'] for r in d['roots'] if r['name'] == 'NpcPath' for c in r['components']][0]
print(round(sum(math.dist(a, b) for a, b in zip(pts, pts[1:])), 1))" "$scene")
  dir=$(save_at "$level")
  "$bin" --headless --content "$content" --script "$work/horde.json" --seconds 150 --save-dir "$dir" \
    --trace "$dir/trace.jsonl" >/dev/null 2>&1
  start=$(grep -m1 '"text":"StartGame"' "$dir/trace.jsonl" | sed 's/.*"t":\([0-9.]*\),.*/\1/')
  result=$(grep -m1 '"kind":"result"' "$dir/trace.jsonl")
  deaths=$(grep -c '"kind":"survivor".*"op":"death"' "$dir/trace.jsonl")
  if [ -z "$result" ]; then
    horde="no result"
  else
    at=$(echo "$result" | sed 's/.*"t":\([0-9.]*\),.*/\1/')
    secs=$(awk -v a="$at" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
    if echo "$result" | grep -q '"success":false'; then
      horde="all $deaths killed in ${secs} s"
    else
      horde="CROWD WON at ${secs} s ($deaths killed)"
    fi
  fi
  for skill in $skills; do
    for seed in $seeds; do
      dir=$(save_at "$level")
      line=$("$bin" --headless --content "$content" --autoplay --levels 1 --bot-skill "$skill" --seed "$seed" \
        --save-dir "$dir" --trace "$dir/trace.jsonl" 2>/dev/null | grep '^level=' | head -1)
      shown=$(grep '"kind":"monster".*"op":"hp"' "$dir/trace.jsonl" | sed 's/.*"id":\(-[0-9]*\).*/\1/' | sort -u | grep -c .)
      killed=$(grep -c '"kind":"monster".*"op":"death"' "$dir/trace.jsonl")
      res=$(echo "$line" | sed -n 's/.*result=\([a-z]*\).*/\1/p')
      secs=$(echo "$line" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
      rescued=$(echo "$line" | sed -n 's/.*rescued=\([0-9]*\).*/\1/p')
      shots=$(echo "$line" | sed -n 's/.*shots=\([0-9]*\).*/\1/p')
      hits=$(echo "$line" | sed -n 's/.*hits=\([0-9]*\).*/\1/p')
      [ "$res" = success ] && res=win
      [ "$res" = fail ] && res=loss
      echo "| $level | $road | $horde | $skill | $seed | ${res:-none} | ${secs:--} | ${rescued:--} | $killed/$shown | ${hits:--}/${shots:--} |"
      horde=""
    done
  done
done
