#!/usr/bin/env bash
# Runs the whole suite N times (default 20) on a clean build while every core of the machine
# is kept busy, and prints "N passed, M failed" with each failing test's name and its first
# failure line. A test that fails once here fails on some CI machine too.
# The fuzz targets run for QUILL_SOAK_FUZZ_SECONDS (default 2) each: their run time is fixed,
# so a longer run only finds inputs, not chance failures. Not part of the test command.
# Usage: scripts/soak.sh [N]     (taskset -c 0,1 scripts/soak.sh 20 behaves as a 2-core machine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
export QUILL_BUILD=${QUILL_SOAK_BUILD:-$root/build/soak}
logs=$QUILL_BUILD/soak-logs

busy=()
cleanup() {
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

# A clean build: nothing kept from an earlier one.
rm -rf "$QUILL_BUILD"
mkdir -p "$QUILL_BUILD"
cmake -S "$root/native" -B "$QUILL_BUILD/native" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
      -DQUILL_FUZZ_SECONDS="${QUILL_SOAK_FUZZ_SECONDS:-2}" >/dev/null 2>&1 || true
"$root/scripts/setup.sh"
mkdir -p "$logs"

cores=$(nproc)
for _ in $(seq "$cores"); do
  ( while :; do :; done ) &
  busy+=($!)
done
echo "soak: $runs runs of the suite with $cores busy processes on $cores cores; logs in $logs"

seed_base=$(( $(date +%s) % 100000 * 100 ))
passed=0
failed=0
for run in $(seq "$runs"); do
  log=$logs/run-$run.log
  status=0
  # The walks take another way each run, and a longer one than the test command's; the seed
  # (printed with any failure) comes from the soak's start and the run's number.
  QUILL_WALK_SEED=${QUILL_WALK_SEED:-$((seed_base + run))} QUILL_WALK_STEPS=${QUILL_WALK_STEPS:-400} ctest --test-dir "$QUILL_BUILD" --output-on-failure -j "${QUILL_TEST_JOBS:-2}" >"$log" 2>&1 || status=$?
  ctest --test-dir "$QUILL_BUILD/native" --output-on-failure -j "${QUILL_TEST_JOBS:-2}" >>"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "run $run: passed"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED"
    python3 "$root/scripts/soak_failures.py" "$log" | sed 's/^/  /'
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
