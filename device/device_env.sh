# Sourced by the scripts: the Wine settings every device process runs with.
# Usage: . device/device_env.sh PREFIX
export WINEPREFIX=$1
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# winemenubuilder would copy the device's Start-menu shortcuts into the host's desktop menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINESERVER=/usr/lib/wine/wineserver
