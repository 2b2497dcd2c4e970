#!/usr/bin/env bash
# Runs one Windows program in its own copy of the device template, with its own wineserver
# and, when there is no display, its own Xvfb; ends everything it started, by process id.
# Usage: run_in_device.sh BUILD_DIR PREFIX PROGRAM [ARGS...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
template=$build/devices/template
prefix=$2
shift 2

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
# The prefix is large and its system files are only read: link them, copy what gets written.
cp -al "$template" "$prefix"
for file in "$prefix"/*.reg; do
  cp --remove-destination "$(readlink -f "$template/$(basename "$file")")" "$file"
done
. "$here/device_env.sh" "$(cd "$prefix" && pwd)"
"$here/place_programs.sh" "$build" "$WINEPREFIX"
# QUILL_DESKTOP=WxH puts every program of this device on one Wine desktop of that size, as
# the handheld has one screen: Wine itself then decides which window is in front, instead of
# each program following the host's X focus on its own time.
if [ -n "${QUILL_DESKTOP:-}" ]; then
  printf '\n[Software\\\\Wine\\\\Explorer] 0\n"Desktop"="Default"\n\n[Software\\\\Wine\\\\Explorer\\\\Desktops] 0\n"Default"="%s"\n' \
    "$QUILL_DESKTOP" >> "$WINEPREFIX/user.reg"
fi

xvfb=
if [ -z "${DISPLAY:-}" ]; then
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 10 number <&"$fd" || { echo "run_in_device: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$number"
fi

"$WINESERVER" -f -p &
server=$!

cd "$WINEPREFIX/drive_c"
wine "$@"
status=$?

"$WINESERVER" -k 2>/dev/null
wait "$server" 2>/dev/null
if [ -n "$xvfb" ]; then
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
fi
exit $status
