#!/usr/bin/env bash
# Every program of the device starts, whatever the kernel's address layout. Wine maps its shared
# user data at a fixed address. When another mapping already lies there (the randomly placed
# heap does, now and then), a Wine that has not reserved the range first ends the program at
# its start, silently: CreateProcess fails with error 1359, or `wine` exits 1.
# Here a library takes that page in every native process before Wine's own code runs; the
# device's first program, and one it starts through CreateProcess, must still run.
# Usage: wine_start.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
run="$here/../../device/run_in_device.sh"
prefix="$build/devices/tests/wine_start"
export QUILL_TAKE_PAGE=7ffe0000 LD_PRELOAD="$build/native/libtake_wine_page.so"

failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# Without the page taken, the checks below would prove nothing.
grep -q "^$QUILL_TAKE_PAGE-" /proc/self/maps || fail "the library did not take the page"

# quillWarp.exe /quit exits 2 when no companion runs: the program ran to its end.
out=$("$run" "$build" "$prefix" "$build/quillWarp.exe" /quit 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "quillWarp.exe /quit as the first program: exit status $status, not 2: $out"

# The same through CreateProcess: cmd starts it and passes on its exit status.
out=$("$run" "$build" "$prefix" cmd /c 'C:\Program Files\quillWEND\quillWarp.exe' /quit 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "quillWarp.exe /quit started by cmd: exit status $status, not 2: $out"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every program started with Wine's fixed page taken"
