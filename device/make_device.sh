#!/usr/bin/env bash
# Lays out a fresh simulated handheld as a Wine prefix: drive C: is the device's root and only
# drive, the built program and the stand-ins go where the device keeps them, and the registry
# holds only what a new device has. Each run and test works on its own copy of this prefix.
# Usage: make_device.sh BUILD_DIR PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
prefix=$2

rm -rf "$prefix"
mkdir -p "$prefix"
. "$here/device_env.sh" "$(cd "$prefix" && pwd)"

"$WINESERVER" -f -p5 &
server=$!
wine wineboot -i >/dev/null 2>&1
# The device has no window manager: Wine is told so, instead of waiting two seconds for one
# each time a window goes away.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
c="$WINEPREFIX/drive_c"

"$here/place_programs.sh" "$build" "$WINEPREFIX"
mkdir -p "$c/My Documents" "$c/journal"
# The Start-menu shortcuts (made with the shell's own link objects), with the tests' own
# entries: the run device takes those away again (device/run_device.sh). The placing above
# left the device no drive for the host's files, so the maker runs from the device's own drive.
cp "$build/device/makeShortcuts.exe" "$c/windows/temp/"
(cd "$c" && wine 'C:\windows\temp\makeShortcuts.exe' /fixtures)
rm -f "$c/windows/temp/makeShortcuts.exe"

# The device's screen: every program of the device runs on one 240 x 320 virtual desktop.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Device /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Device /d 240x320 /f >/dev/null 2>&1

# The server saves the registry and ends a few seconds after the last process.
wait "$server" || true
# Once more with no server: the device's registry keeps to itself too.
"$here/seal_device.sh" "$WINEPREFIX"
echo "device laid out in $WINEPREFIX"
