#!/usr/bin/env bash
# Runs one Windows program in its own copy of the device template, with its own wineserver
# and, when there is no display, its own Xvfb; ends everything it started, by process id.
# Usage: run_in_device.sh BUILD_DIR PREFIX PROGRAM [ARGS...]
# PROGRAM is a file of the host (copied onto the device first) or a program the device has.
# QUILL_REUSE_PREFIX=1 keeps a prefix made before (a second step on the same device);
# QUILL_FSIZE_LIMIT=N lets the program write files of N bytes at most, as storage that ends
# there: the write past it ends the program (SIGXFSZ), or with QUILL_FSIZE_SIGNAL=ignore fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
template=$build/devices/template
prefix=$2
shift 2

if [ "${QUILL_REUSE_PREFIX:-}" != 1 ] || [ ! -d "$prefix" ]; then
  "$here/copy_device.sh" "$template" "$prefix"
fi
# Without its device the programs would be placed in the host's own root.
if [ ! -f "$prefix/system.reg" ]; then
  echo "run_in_device: no device at $prefix (scripts/setup.sh makes the template $template)" >&2
  exit 1
fi
. "$here/device_env.sh" "$(cd "$prefix" && pwd)"
"$here/place_programs.sh" "$build" "$WINEPREFIX"
# The device has no drive for the host's files: a program of the build (a test) runs from the
# device's own \Program Files\Tests, as the device's programs run from its drive.
if [ -f "$1" ]; then
  mkdir -p "$WINEPREFIX/drive_c/Program Files/Tests"
  cp --remove-destination "$1" "$WINEPREFIX/drive_c/Program Files/Tests/"
  set -- "C:\\Program Files\\Tests\\$(basename "$1")" "${@:2}"
fi
# QUILL_DESKTOP=WxH: all programs of this device on one desktop of that size.
if [ -n "${QUILL_DESKTOP:-}" ]; then
  "$here/set_desktop.sh" "$WINEPREFIX" "$QUILL_DESKTOP"
fi

. "$here/display.sh"
start_display 1024x768x24 || exit 1
xvfb=$display_pid

"$WINESERVER" -f -p &
server=$!

cd "$WINEPREFIX/drive_c"
if [ -n "${QUILL_FSIZE_LIMIT:-}" ]; then
  [ "${QUILL_FSIZE_SIGNAL:-}" = ignore ] && trap '' XFSZ
  prlimit --fsize="$QUILL_FSIZE_LIMIT" wine "$@"
else
  wine "$@"
fi
status=$?

"$WINESERVER" -k 2>/dev/null
wait "$server" 2>/dev/null
if [ -n "$xvfb" ]; then
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
fi
exit $status
