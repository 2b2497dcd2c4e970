# Sourced by the scripts: brings up the run device on a laid-out prefix: its wineserver, its
# Start menu, the Today screen behind everything, and the device frame (build/native/quillFrame) holding the
# device's 240 x 320 Wine desktop as its screen, with the keyboard driver it talks to.
# Needs DISPLAY, device_env.sh sourced, and the current directory on the device's drive.
# Leaves the process ids it started in device_pids (the frame's also in frame_pid) and the
# frame's X window in frame_window. stop_run_device ends them, the frame first, so that it
# lets go of every key it holds while the device still runs.
# Usage: start_device_server (when other Wine programs are to run first); start_run_device
#        BUILD_DIR PREFIX; stop_run_device

run_device_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
device_pids=()
frame_pid=
frame_window=
server_pid=

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Each process in its own session: a Ctrl+C in the terminal reaches the script alone, which
# then ends them in order.
start_device_server() {
  [ -z "$server_pid" ] || return 0
  setsid "$WINESERVER" -f -p &
  server_pid=$!
  device_pids+=($server_pid)
}

start_run_device() {
  local build=$1 prefix=$2
  local journal=$prefix/drive_c/journal
  mkdir -p "$journal"
  start_device_server
  # The Start menu as a handheld has it: its applications, none of the tests' entries. In a
  # session of its own, as every device process: the desktop it brings up must not take the
  # terminal's Ctrl+C, which the script answers by ending the device in order.
  setsid -w wine "$build/device/makeShortcuts.exe" >/dev/null 2>&1 || true
  # Samples for the picker and the companion, unless the user has their own: a shortcut list
  # and a macro that types a greeting.
  local profiles="$prefix/drive_c/My Documents/quillWend" sample
  mkdir -p "$profiles"
  for sample in qwShortcuts.txt Greeting.mac; do
    [ -f "$profiles/$sample" ] || cp "$run_device_folder/$sample" "$profiles/"
  done
  rm -f "$journal/todayScreen.txt"
  setsid wine 'C:\windows\todayScreen.exe' &
  device_pids+=($!)
  wait_for 300 grep -q '^shown' "$journal/todayScreen.txt" 2>/dev/null || { echo "the Today screen did not start" >&2; return 1; }
  local out=$prefix/frame.out
  rm -f "$out" "$journal/quillKeyboard.txt"
  setsid "${QUILL_NATIVE:-$build/native}/quillFrame" --desktop Device --journal "$journal" \
    -- wine 'C:\windows\quillKeyboard.exe' >"$out" &
  frame_pid=$!
  device_pids+=($frame_pid)
  wait_for 300 grep -q '^quillFrame: window' "$out" || { echo "the device frame did not start" >&2; return 1; }
  frame_window=$(sed -n 's/^quillFrame: window //p' "$out")
  # The keyboard driver is ready once it has journalled its start.
  wait_for 300 grep -q '^start' "$journal/quillKeyboard.txt" 2>/dev/null
}

stop_run_device() {
  if [ -n "$frame_pid" ] && kill -0 "$frame_pid" 2>/dev/null; then
    kill -TERM "$frame_pid" 2>/dev/null
    wait "$frame_pid" 2>/dev/null
  fi
  "$WINESERVER" -k 2>/dev/null || true
  local pid
  for pid in "${device_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  device_pids=()
  frame_pid=
  server_pid=
}

# A device of a script's own (a test's, a benchmark's): a fresh copy of the template with the
# latest programs, on an X server of its own so that clicks land on it and nowhere else; the
# device and the server end when the script does. Sets c (drive C:) and journal.
# Usage: own_run_device BUILD_DIR PREFIX
own_run_device() {
  "$run_device_folder/copy_device.sh" "$1/devices/template" "$2"
  . "$run_device_folder/device_env.sh" "$2"
  "$run_device_folder/place_programs.sh" "$1" "$2"
  unset DISPLAY
  . "$run_device_folder/display.sh"
  start_display 640x700x24 || exit 1
  own_display_pid=$display_pid
  trap end_own_run_device EXIT
  c=$2/drive_c
  journal=$c/journal
}

end_own_run_device() {
  stop_run_device
  kill "$own_display_pid" 2>/dev/null
  wait "$own_display_pid" 2>/dev/null
}
