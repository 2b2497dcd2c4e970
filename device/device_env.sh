# Sourced by the scripts: the Wine settings every device process runs with.
# Usage: . device/device_env.sh PREFIX
export WINEPREFIX=$1
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINESERVER=/usr/lib/wine/wineserver
