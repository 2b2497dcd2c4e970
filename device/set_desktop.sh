#!/usr/bin/env bash
# Puts every program of a device on one Wine desktop of the given size, as the handheld has
# one screen: Wine itself then decides which window is in front, instead of each program
# following the host's X focus on its own time. Run while the device's wineserver is down.
# Usage: set_desktop.sh PREFIX WIDTHxHEIGHT
set -euo pipefail
printf '\n[Software\\\\Wine\\\\Explorer] 0\n"Desktop"="Default"\n\n[Software\\\\Wine\\\\Explorer\\\\Desktops] 0\n"Default"="%s"\n' \
  "$2" >> "$1/user.reg"
