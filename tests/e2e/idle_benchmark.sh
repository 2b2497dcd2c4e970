#!/usr/bin/env bash
# Benchmark, not a test: how often the device's resident parts wake while nobody touches the
# device. Brings up the run device on Xvfb with 1,000 application profiles and the companion
# running, lets it settle, then counts each process's context switches (every thread's, from
# /proc) over a few seconds: the frame, the keyboard driver, the companion and the device's
# wineserver, and the recording driver's key recorder, started here as a recording starts it.
# Prints wake-ups per second, and the journals' sizes.
# Usage: idle_benchmark.sh BUILD_DIR [SECONDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-10}
prefix=$build/devices/bench_idle

. "$root/device/run_device.sh"
own_run_device "$build" "$prefix"
# 1,000 application profiles of the size quillWend writes, each with its record.
python3 - "$c/My Documents/quillWend" <<'PY'
import os, sys
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for i in range(1000):
    slots = [b""] * 31
    slots[0], slots[4], slots[16] = b"A7", b"MCmorning routine.mac", b"Calculator"
    record = b"\xa7\xa7BenchCls%d\xa7C:\\Bench\\bench.exe\xa7Bench" % i
    with open(os.path.join(folder, "Bench%04d.cfg" % i), "wb") as f:
        f.write(b"0" + b"".join(s + b"\0" for s in slots) + b"\0" + record)
PY

cd "$c"
start_run_device "$build" "$prefix" || exit 1
setsid wine 'C:\Program Files\quillWEND\quillWarp.exe' &
companion=$!
device_pids+=($companion)
wait_for 300 grep -q '^start' "$journal/quillWarp.txt" 2>/dev/null || { echo "the companion did not start" >&2; exit 1; }
keyboard=$(pgrep -P "$frame_pid" | head -n 1)
setsid wine 'C:\windows\quillRecorder.exe' 'C:\journal\bench.keys.txt' &
recorder=$!
device_pids+=($recorder)
# The frame has said that a companion runs; then everything settles.
wait_for 100 grep -qv 'no companion' <(tail -n 1 "$journal/deviceFrame.txt" 2>/dev/null)
sleep 3

# Every thread's voluntary and involuntary context switches of process $1, "TID COUNT" a line.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v t="${task##*/}" '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print t, n + 0 }' "$task/status" 2>/dev/null
  done
}
names=(frame "keyboard driver" companion "key recorder" wineserver)
pids=("$frame_pid" "$keyboard" "$companion" "$recorder" "$server_pid")
# The device's other Wine processes (the Today screen, Wine's desktop and services), by the
# prefix in their environment.
for pid in $(pgrep -u "$(id -u)"); do
  case " ${pids[*]} " in *" $pid "*) continue ;; esac
  if { tr '\0' '\n' < /proc/"$pid"/environ; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
    names+=("$(tr '\0' ' ' < /proc/"$pid"/cmdline | cut -c1-40)")
    pids+=("$pid")
  fi
done
samples=$(mktemp -d)
for i in "${!pids[@]}"; do switches "${pids[$i]}" > "$samples/$i"; done
sleep "$seconds"
echo "wake-ups per second while idle, over $seconds s, 1,000 profiles:"
for i in "${!pids[@]}"; do
  # Threads that began or ended meanwhile are left out.
  rate=$(switches "${pids[$i]}" | awk -v s="$seconds" 'NR == FNR { before[$1] = $2; next }
    ($1 in before) { n += $2 - before[$1] } END { printf "%.1f", n / s }' "$samples/$i" -)
  printf '  %-40s %6s\n' "${names[$i]}" "$rate"
done
rm -rf "$samples"
ls -l "$journal" | awk 'NR > 1 { printf "  %s %s bytes\n", $9, $5 }'
