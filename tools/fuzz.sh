#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for SECONDS (20 by default), VL_JOBS of
# them at a time (all by default). The fuzzers are built by the clang sanitizer
# build (libFuzzer, address and undefined-behaviour sanitizers) that the test
# command also runs the suite in, build/sanitize, which this script configures
# and builds when it is run alone. A finding fails the run; its input is left
# in build/sanitize/fuzz/findings/<target>/ and belongs, once the reader is
# fixed, in tests/fixtures/fuzz/<target>/, whose inputs a test replays.
#   bash tools/fuzz.sh [SECONDS [TARGET...]]
# VL_FUZZ_BUILT=1: the build folder is built already (the test command).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
build=$PWD/build/sanitize
dir=$build/fuzz
jobs=${VL_JOBS:-$(nproc)}

if [ "${VL_FUZZ_BUILT:-}" != 1 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DVL_SANITIZE=ON -DVL_FUZZ=ON -DVL_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
fi

if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets < "$build/fuzz-targets.txt"; fi
rm -rf "$dir/logs"
mkdir -p "$dir/logs"
run_one() {
  local name=$1 build=$2 dir=$3 seconds=$4
  mkdir -p "$dir/corpus/$name" "$dir/findings/$name"
  if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$dir/findings/$name/" "$dir/corpus/$name" "$build/fuzz-seeds/$name" \
       >"$dir/logs/$name.log" 2>&1; then
    echo "$name: $(grep -oE 'Done [0-9]+ runs' "$dir/logs/$name.log" | tail -1 || true)"
  else
    echo "$name: FINDING (log: $dir/logs/$name.log)"
    touch "$dir/logs/$name.failed"
  fi
}
export -f run_one
echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$dir" "$seconds"

failed=$(cd "$dir/logs" && ls -- *.failed 2>/dev/null | sed 's/\.failed$//' || true)
if [ -n "$failed" ]; then
  for name in $failed; do
    echo "== $name =="
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$dir/logs/$name.log" | head -20 || tail -20 "$dir/logs/$name.log"
  done
  exit 1
fi
echo "no findings"
