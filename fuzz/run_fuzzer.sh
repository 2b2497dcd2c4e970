#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: the kept regression inputs first (each must pass),
# then fuzzing from the seeds, which fuzz/make_seeds.py writes from the tests' real files.
# Prints the executions and findings. Usage: run_fuzzer.sh FUZZER NAME SECONDS CORPUS_ROOT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=$1 name=$2 seconds=$3 root=$4
seeds=$root/seeds/$name
work=$root/work/$name
regressions=$here/regressions/$name
python3 "$here/make_seeds.py" "$root/seeds"
mkdir -p "$work"
if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
  "$fuzzer" -runs=0 "$regressions"/* >/dev/null 2>&1 || { echo "$name: a kept regression input fails"; exit 1; }
fi
log=$root/$name.log
status=0
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=1024 \
  -artifact_prefix="$root/$name-" "$work" "$seeds" >"$log" 2>&1 || status=$?
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
if [ "$status" -ne 0 ]; then
  echo "$name: finding after $runs executions (input kept under $root/$name-*)"
  tail -30 "$log"
  exit 1
fi
echo "$name: $runs executions in ${seconds} s, findings: 0"
