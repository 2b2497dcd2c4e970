#!/usr/bin/env bash
# The run command: prepares the machine, builds, and shows quillWend on a 240 x 320 device
# screen. With a display it runs until quillWend ends; without one it runs on Xvfb, writes a
# screenshot, prints where, and ends the program again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}
"$root/scripts/setup.sh"

# The run device keeps its state (profiles, settings) from one run to the next.
prefix=$build/devices/run
if [ ! -f "$prefix/system.reg" ]; then
  rm -rf "$prefix"
  cp -a "$build/devices/template" "$prefix"
fi
. "$root/device/device_env.sh" "$prefix"
"$root/device/place_programs.sh" "$build" "$prefix"

pids=()
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

. "$root/device/display.sh"
start_display 640x480x24
headless=$display_pid
[ -z "$headless" ] || pids+=("$headless")
"$WINESERVER" -f -p &
pids+=($!)

cd "$prefix/drive_c"
# A sample shortcut list for the picker and the companion, unless the user has one.
mkdir -p "My Documents/quillWend"
[ -f "My Documents/quillWend/qwShortcuts.txt" ] || cp "$root/device/qwShortcuts.txt" "My Documents/quillWend/"
# A run device made before the demo applications existed gets their shortcuts too.
wine "$build/device/makeShortcuts.exe" >/dev/null 2>&1 || true
# The Today screen runs on every handheld, behind whatever the user starts.
rm -f "$prefix/drive_c/journal/todayScreen.txt"
wine 'C:\windows\todayScreen.exe' &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^shown' "$prefix/drive_c/journal/todayScreen.txt" 2>/dev/null && break
  sleep 0.1
done
# The device's registry puts every program on its one 240 x 320 virtual desktop.
wine 'C:\Program Files\quillWEND\quillWend.exe' &
program=$!
pids+=($program)

if [ -n "$headless" ]; then
  sleep "${QUILL_SHOT_DELAY:-8}"
  mkdir -p "$build/screenshots"
  shot=$build/screenshots/run.png
  import -window root -crop 240x320+0+0 +repage "$shot" 2>/dev/null || xwd -root -silent | convert xwd:- "$shot"
  echo "quillWend ran on Xvfb; screenshot written to $shot"
else
  echo "quillWend is on the 240 x 320 device screen; close it to end the run."
  wait "$program" || true
fi
