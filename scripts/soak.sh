#!/usr/bin/env bash
# Long runs of the autoplay bot, headless, and what they came to.
#
#   scripts/soak.sh sanitize [LEVELS]  the `debug` preset (AddressSanitizer, UBSan, LeakSanitizer),
#                                      300 levels by default: passes with no sanitizer report
#   scripts/soak.sh memory [LEVELS]    the `default` preset, 1,000 levels by default: passes when the
#                                      highest peak resident memory read is at most 5 % above the peak
#                                      after the first SOAK_BASE (50) levels
#
# Environment: SOAK_BIN (a binary to use instead of the preset's, which is built when missing),
# SOAK_JOBS (1; sanitize mode: processes sharing the levels; memory mode: processes that each play
# all the levels and each meet the rule; every process has its own save folder and seed SOAK_SEED+j),
# SOAK_SEED (1), SOAK_SKILL (the bot's skill, 0.8), SOAK_BASE (50), SOAK_LIMIT (5, per cent),
# SOAK_KEEP (a folder to keep the runs' output in). The levels are played in a row: the content's
# level count does not matter, the progress wraps as it does for a player.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-}"
case "$mode" in
  sanitize) preset=debug; levels="${2:-300}" ;;
  memory) preset=default; levels="${2:-1000}" ;;
  *) echo "usage: scripts/soak.sh sanitize|memory [LEVELS]" >&2; exit 2 ;;
esac
[[ "$levels" =~ ^[1-9][0-9]*$ ]] || { echo "soak: LEVELS must be a whole number above 0" >&2; exit 2; }
seed="${SOAK_SEED:-1}"
skill="${SOAK_SKILL:-0.8}"
base="${SOAK_BASE:-50}"
limit="${SOAK_LIMIT:-5}"
jobs="${SOAK_JOBS:-1}"
bin="${SOAK_BIN:-build/$preset/rotorwatch}"
if [ -z "${SOAK_BIN:-}" ] && [ ! -x "$bin" ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target rotorwatch
fi
work=$(mktemp -d)
trap 'if [ -n "${SOAK_KEEP:-}" ]; then mkdir -p "$SOAK_KEEP" && cp -r "$work"/. "$SOAK_KEEP"/; fi; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# One run of N levels into folder DIR with seed S; the summary lines go to DIR/out.txt, the log to
# DIR/err.txt. Prints nothing; the exit code is the game's.
play() {
  local n="$1" dir="$2" s="$3" level="$4"
  mkdir -p "$dir"
  "$bin" --headless --autoplay --levels "$n" --bot-skill "$skill" --seed "$s" --content content \
    --save-dir "$dir/save" --log-level "$level" >"$dir/out.txt" 2>"$dir/err.txt"
}

# Summary lines of a finished run: "N levels: W won, L lost".
outcome() {
  local out="$1"
  echo "$(grep -c '^level=' "$out") levels: $(grep -c ' result=success ' "$out") won, $(grep -c ' result=fail ' "$out") lost"
}

started=$(date +%s)
# The levels run J of the sanitize runs plays: an even share, the first ones one more.
share_of() { echo $(( levels / jobs + ($1 < levels % jobs ? 1 : 0) )); }
if [ "$mode" = sanitize ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
  echo "soak sanitize: $levels levels in $jobs run(s) of $bin, seed $seed, skill $skill"
  pids=()
  for ((j = 0; j < jobs; ++j)); do
    play "$(share_of "$j")" "$work/run$j" $((seed + j)) warning &
    pids+=($!)
  done
  bad=0
  for ((j = 0; j < jobs; ++j)); do
    rc=0
    wait "${pids[$j]}" || rc=$?
    share=$(share_of "$j")
    played=$(grep -c '^level=' "$work/run$j/out.txt" || true)
    reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' \
      "$work/run$j/err.txt" || true)
    echo "run $j (seed $((seed + j))): exit $rc, $(outcome "$work/run$j/out.txt"), $reports sanitizer report lines"
    if [ "$rc" -ne 0 ] || [ "$played" -ne "$share" ] || [ "$reports" -ne 0 ]; then
      bad=1
      grep -E -A12 'ERROR: |runtime error:' "$work/run$j/err.txt" | head -40 || true
      tail -5 "$work/run$j/err.txt"
    fi
  done
  echo "took $(( $(date +%s) - started )) s"
  [ "$bad" -eq 0 ] || { echo "FAIL"; exit 1; }
  echo "ok: $levels levels, no sanitizer report"
  exit 0
fi

[ "$levels" -gt "$base" ] || { echo "soak: memory mode needs more than SOAK_BASE ($base) levels" >&2; exit 2; }
runs="one run"
[ "$jobs" -eq 1 ] || runs="each of $jobs runs (seeds $seed-$((seed + jobs - 1)))"
echo "soak memory: $levels levels in $runs of $bin, seed $seed, skill $skill"
pids=()
for ((j = 0; j < jobs; ++j)); do
  play "$levels" "$work/run$j" $((seed + j)) info &
  pids+=($!)
done
bad=0
for ((j = 0; j < jobs; ++j)); do
  rc=0
  wait "${pids[$j]}" || rc=$?
  dir="$work/run$j"
  # "memory after level 3: resident 33016 kB, peak 33016 kB", one per level played, in order.
  grep -o 'memory after level [0-9]*: resident [0-9]* kB, peak [0-9]* kB' "$dir/err.txt" |
    awk '{ print NR, $6, $9 }' >"$dir/memory.txt" || true
  [ "$jobs" -eq 1 ] || echo "run $j (seed $((seed + j))):"
  echo "exit $rc, $(outcome "$dir/out.txt"), took $(( $(date +%s) - started )) s"
  lines=$(wc -l <"$dir/memory.txt")
  if [ "$rc" -ne 0 ] || [ "$lines" -ne "$levels" ]; then
    echo "FAIL: the run ended with $rc after $lines of $levels levels"
    tail -5 "$dir/err.txt"
    bad=1
    continue
  fi
  awk -v base="$base" -v limit="$limit" '
    NR == 1 { firstRes = $2; firstPeak = $3 }
    NR == base { baseRes = $2; basePeak = $3 }
    # The kernel keeps VmHWM lazily: after pages are reclaimed it can read lower than before, so the
    # highest value read is the peak.
    { if ($2 > maxRes) maxRes = $2; if ($3 > maxPeak) maxPeak = $3; lastRes = $2
      if (NR % 100 == 0) printf "  after level %d: resident %d kB, peak %d kB\n", NR, $2, $3 }
    END {
      printf "resident after level 1 %d kB, after level %d %d kB, at the end %d kB (highest %d kB)\n", firstRes, base, baseRes, lastRes, maxRes
      growth = 100.0 * (maxPeak - basePeak) / basePeak
      printf "peak after level 1 %d kB, after level %d %d kB, highest %d kB: %+.2f %% (limit %s %%)\n", firstPeak, base, basePeak, maxPeak, growth, limit
      exit (growth > limit) ? 1 : 0
    }' "$dir/memory.txt" || { echo "FAIL: the peak grew more than $limit % after level $base"; bad=1; }
done
[ "$bad" -eq 0 ] || exit 1
echo "ok"
