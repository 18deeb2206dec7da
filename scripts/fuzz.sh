#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang, AddressSanitizer, UBSan) and runs them.
#   scripts/fuzz.sh [short]        every target for 2 s over its seed corpus (the CI pass)
#   scripts/fuzz.sh long [N]       every target for N runs (default 1000000), all at once; grown
#                                  corpora and findings go to build/fuzz/runs/<target>/
#   scripts/fuzz.sh regress        every target over its saved findings: fuzz/regressions/<target>/
#                                  and the deep files fuzz/regressions/make_deep.py writes
# Extra words after the mode name the targets to run (default: all). Without clang or its libFuzzer
# runtime the script says so and exits 0.
set -uo pipefail
cd "$(dirname "$0")/.."
mode="${1:-short}"
[ $# -gt 0 ] && shift
runs=1000000
if [ "$mode" = long ] && [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  runs="$1"
  shift
fi

if ! command -v clang++ >/dev/null; then
  echo "fuzz: SKIP: clang++ is not installed"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: SKIP: clang++ has no libFuzzer runtime (libclang_rt.fuzzer)"
  exit 0
fi

cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz || exit 1

bin=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
case "$mode" in
  short)
    for t in "${targets[@]}"; do
      out="$probe/$t"
      mkdir -p "$out"
      if "$bin/fuzz_$t" -max_total_time=2 -timeout=10 -print_final_stats=1 -artifact_prefix="$out/" \
        "$out" "fuzz/corpus/$t" >"$out.log" 2>&1; then
        echo "fuzz: $t: $(grep -oE 'number_of_executed_units: *[0-9]+' "$out.log" | grep -oE '[0-9]+$') runs, clean"
      else
        echo "fuzz: $t: FAILED"
        tail -n 40 "$out.log"
        failed+=("$t")
      fi
    done
    ;;
  long)
    for t in "${targets[@]}"; do
      out="build/fuzz/runs/$t"
      mkdir -p "$out/corpus"
      "$bin/fuzz_$t" -runs="$runs" -timeout=10 -max_len=8192 -print_final_stats=1 -artifact_prefix="$out/" \
        "$out/corpus" "fuzz/corpus/$t" >"$out/log" 2>&1 &
      echo "$!" >"$out/pid"
    done
    wait
    for t in "${targets[@]}"; do
      out="build/fuzz/runs/$t"
      n=$(grep -oE 'number_of_executed_units: *[0-9]+' "$out/log" | grep -oE '[0-9]+$')
      if grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:' "$out/log"; then
        echo "fuzz: $t: FAILED after ${n:-?} runs (see $out/log)"
        failed+=("$t")
      else
        echo "fuzz: $t: ${n:-?} runs, clean"
      fi
    done
    ;;
  regress)
    python3 fuzz/regressions/make_deep.py "$probe/deep" || exit 1
    for t in "${targets[@]}"; do
      inputs=()
      for dir in "fuzz/regressions/$t" "$probe/deep/$t"; do
        [ -d "$dir" ] && inputs+=("$dir"/*)
      done
      [ ${#inputs[@]} -gt 0 ] || continue
      # A finding that made a load hold hundreds of megabytes fails on the memory limit.
      if "$bin/fuzz_$t" -rss_limit_mb=512 "${inputs[@]}" >"$probe/$t.log" 2>&1; then
        echo "fuzz: $t: ${#inputs[@]} saved findings, clean"
      else
        echo "fuzz: $t: FAILED"
        tail -n 40 "$probe/$t.log"
        failed+=("$t")
      fi
    done
    ;;
  *)
    echo "usage: scripts/fuzz.sh [short|long [N]|regress] [target...]" >&2
    exit 2
    ;;
esac

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
