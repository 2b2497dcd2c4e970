#!/usr/bin/env bash
# The run command: prepares the machine, builds, and shows the handheld: quillWend on the
# device's 240 x 320 screen inside the device frame, with the Today screen and the companion.
# The device stays on when quillWend ends; the run ends when the device's window is closed or
# on Ctrl+C. Without a display it runs on Xvfb, writes a screenshot of the device, prints
# where, and ends.
# --demo plays one short scene by itself: button 1's press on the default profile set to
# Notes, OK, button 1 pressed on the frame; then a screenshot with Notes in front.
# --handheld shows the handheld's own build of quillWend and the companion (build/handheld) on a
# 32-bit device, with the stand-ins of the handheld's libraries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}
demo=
handheld=
case "${1:-}" in
  --demo) demo=1 ;;
  --handheld) handheld=1 ;;
  "") ;;
  *) echo "usage: scripts/run.sh [--demo | --handheld]" >&2; exit 2 ;;
esac
# QUILL_NO_SETUP=1 skips the set-up (a test that has just built); QUILL_RUN_DEVICE and
# QUILL_SCREENSHOTS put the device and its screenshots elsewhere.
[ "${QUILL_NO_SETUP:-}" = 1 ] || "$root/scripts/setup.sh"
if [ -n "$handheld" ]; then
  # The 32-bit device and its stand-ins; the frame is the native build's as ever.
  export QUILL_PROGRAMS=$build/handheld QUILL_NATIVE=$build/native
  build=$build/i686
fi
screenshots=${QUILL_SCREENSHOTS:-$build/screenshots}

# The run device keeps its state (profiles, settings) from one run to the next.
prefix=${QUILL_RUN_DEVICE:-$build/devices/run}
if [ ! -f "$prefix/system.reg" ]; then
  rm -rf "$prefix"
  cp -a "$build/devices/template" "$prefix"
fi
. "$root/device/device_env.sh" "$prefix"
"$root/device/place_programs.sh" "$build" "$prefix"
. "$root/device/run_device.sh"

xvfb=
cleanup() {
  stop_run_device
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  echo "The device has ended: every program of the run is closed."
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$root/device/display.sh"
start_display 640x700x24
xvfb=$display_pid

start_device_server
cd "$prefix/drive_c"
start_run_device "$build" "$prefix"
# quillWend starts the companion itself, as on the handheld; both stay when it ends.
setsid wine 'C:\Program Files\quillWEND\quillWend.exe' &
program=$!
device_pids+=($program)

shoot() {
  mkdir -p "$screenshots"
  local shot=$screenshots/$1
  import -window "$frame_window" "$shot" 2>/dev/null || xwd -id "$frame_window" -silent | convert xwd:- "$shot"
  echo "$shot"
}

if [ -n "$demo" ]; then
  player=$build/device/demoPlayer.exe
  frame_line() { sed -n 's/^line //p' "$prefix/drive_c/journal/deviceFrame.txt" 2>/dev/null | tr -d '\r' | tail -n 1; }
  front() { wine "$player" front | tr -d '\r'; }
  notes_in_front() { front | grep -q '^class=NotesCls'; }
  notes_said() { frame_line | grep -q 'started Notes'; }
  ended() { ! kill -0 "$program" 2>/dev/null; }
  wine "$player" assign
  # OK ends quillWend; the companion goes on with the new assignment.
  wait_for 300 ended
  # Button 1 on the frame, as a person's click arrives.
  eval "$(xdotool getwindowgeometry --shell "$frame_window")"
  read -r kx ky < <("${QUILL_NATIVE:-$build/native}/quillFrame" --where 1)
  xdotool mousemove $((X + kx)) $((Y + ky)) click 1
  wait_for 300 notes_in_front
  wait_for 100 notes_said
  echo "demo: $(frame_line)"
  shot=$(shoot demo.png)
  echo "front window when shot: $(front)"
  echo "demo screenshot written to $shot"
  [ -n "$xvfb" ] && exit 0
  echo "The device stays on; close its window or press Ctrl+C to end the run."
elif [ -n "$xvfb" ]; then
  wine "$build/device/demoPlayer.exe" sheet
  echo "quillWend ran on Xvfb; screenshot of the device written to $(shoot run.png)"
  exit 0
else
  echo "The handheld is on your display: tap its buttons or press F1-F5, arrows, Enter."
  echo "Close the device's window or press Ctrl+C to end the run."
fi
wait "$frame_pid" || true
