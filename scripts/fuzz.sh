#!/usr/bin/env bash
# The longer fuzz run: every target for SECONDS (default 300) from its seeds and kept
# regression inputs, printing each target's executions and findings.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}
seconds=${1:-300}
"$root/scripts/setup.sh"
status=0
for target in slot_store record_scan shortcut_list slot_codec macro_names key_events profile_import; do
  "$root/fuzz/run_fuzzer.sh" "$build/native/${target}_fuzzer" "$target" "$seconds" "$build/native/corpus" || status=1
done
exit $status
