# Sourced by the scripts: the Wine settings every device process runs with.
# Usage: . device/device_env.sh PREFIX
export WINEPREFIX=$1
# A device is a 64-bit or a 32-bit Windows, as its programs are: one laid out before says which
# in its registry; a new one is what the caller asks for (WINEARCH), 64-bit unless told.
if [ -f "$1/system.reg" ]; then
  grep -qs '^#arch=win32' "$1/system.reg" && WINEARCH=win32 || WINEARCH=win64
fi
export WINEARCH=${WINEARCH:-win64}
# `wine` is the device's own (loader/wine): the loader of the device's width.
device_loader=$(cd "$(dirname "${BASH_SOURCE[0]}")/loader" && pwd)
case ":$PATH:" in
  *":$device_loader:"*) ;;
  *) export PATH="$device_loader:$PATH" ;;
esac
export WINEDEBUG=${WINEDEBUG:--all}
# winemenubuilder would copy the device's Start-menu shortcuts into the host's desktop menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# On a machine without a sound card Wine's ALSA driver has libasound print its failures at
# every sound; the device is silent there instead, and the terminal stays quiet.
if ! grep -qs '^ *[0-9]' /proc/asound/cards; then
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv=d"
fi
export WINESERVER=/usr/lib/wine/wineserver
# Wine's mount manager gives every removable disk or CD the host's disk service (UDisks, on the
# system bus) reports a drive letter of the device's: the device has no bus to ask, and C: only.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/dev/null
# Wine keeps the shell's Trash in the host's XDG data folder (~/.local/share/Trash): the device
# would list the host's deleted files and put its own there. It keeps one of its own instead.
export XDG_DATA_HOME=$WINEPREFIX/xdg_data
# Wine converts Unix file names with the locale: under the C locale (an empty environment, as
# on many CI machines) a Start-menu entry such as "Übersicht" would be lost. C.UTF-8 is on
# every Debian machine.
export LC_ALL=C.UTF-8
unset LANGUAGE
