#!/usr/bin/env bash
# Makes the screenshots of the README: the Buttons, Settings and About pages as a user sees
# them on the 240 x 320 screen of the run device's frame, in English, German and Spanish, as
# docs/screenshots/PAGE-LANG.png,
# the macro picker as docs/screenshots/picker-LANG.png, and the help viewer at each page's
# topic as docs/screenshots/help-PAGE-LANG.png; then the device as scripts/run.sh and its --demo
# show it, as docs/screenshots/run.png and demo.png.
# Each language starts quillWend on a fresh device with "lang" set in its registry; the pages
# are brought forward by tests/tools/show_page.exe. Runs on its own Xvfb, whatever DISPLAY is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}
"$root/scripts/setup.sh"
out=$root/docs/screenshots
mkdir -p "$out"

prefix=$build/devices/screenshots
. "$root/device/run_device.sh"
xvfb=
cleanup() {
  stop_run_device
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
}
trap cleanup EXIT

unset DISPLAY
. "$root/device/display.sh"
start_display 640x700x24
xvfb=$display_pid

# The device with its frame, once the desktop window shows the new page (a moment after painting).
shoot() {
  sleep 1
  import -window "$frame_window" "$out/$1.png"
  echo "wrote $out/$1.png"
}

languages=(en de es)
pages=(buttons settings about)
for lang in 0 1 2; do
  rm -rf "$prefix"
  cp -a "$build/devices/template" "$prefix"
  . "$root/device/device_env.sh" "$prefix"
  "$root/device/place_programs.sh" "$build" "$prefix"
  start_device_server
  # Profiles for the Buttons page's picture: Notes assigns button 2's press, double-click and
  # hold; the default profile assigns button 1's press.
  profiles="$prefix/drive_c/My Documents/quillWend"
  mkdir -p "$profiles"
  slots() { printf '0'; printf '%s\0' "$@"; for ((i = $#; i < 31; i++)); do printf '\0'; done; }
  slots A4 > "$profiles/default.cfg"
  { slots '' '' '' A1 Solitaire A7; printf '\0\247\247NotesCls\247C:\\Program Files\\Demo Apps\\demoApp.exe\247Notes'; } \
    > "$profiles/Notes.cfg"
  for macro in "Open mail" "Morning routine" "Notes_quick entry"; do
    printf 'macro' > "$profiles/$macro.mac"
  done
  wine reg add 'HKCU\Software\lorvaTech\quillWend' /v lang /t REG_DWORD /d "$lang" /f >/dev/null 2>&1
  cd "$prefix/drive_c"
  start_run_device "$build" "$prefix"
  setsid wine 'C:\Program Files\quillWEND\quillWend.exe' &
  device_pids+=($!)
  for page in 0 1 2; do
    mode=$([ "$page" = 0 ] && echo edit || true)
    wine "$build/tests/show_page.exe" "$page" Device $mode
    shoot "${pages[$page]}-${languages[$lang]}"
  done
  # The help viewer at each page's topic, in English and German (Spanish users read English).
  if [ "$lang" != 2 ]; then
    for page in 0 1 2; do
      wine "$build/tests/show_page.exe" "$page" Device help
      shoot "help-${pages[$page]}-${languages[$lang]}"
    done
  fi
  # Last, as it stays open: the macro picker over the Buttons page.
  wine "$build/tests/show_page.exe" 0 Device picker
  shoot "picker-${languages[$lang]}"
  stop_run_device
done

# The whole device as scripts/run.sh shows it on a fresh device (run.png), and its demo scene
# (demo.png), headless.
cd "$root"
for mode in "" --demo; do
  rm -rf "$prefix"
  env -u DISPLAY QUILL_BUILD="$build" QUILL_NO_SETUP=1 QUILL_RUN_DEVICE="$prefix" QUILL_SCREENSHOTS="$out" "$root/scripts/run.sh" $mode |
    grep -i screenshot
done
rm -rf "$prefix"
