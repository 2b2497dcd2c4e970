#!/usr/bin/env bash
# Keeps a device prefix to itself, as a handheld has one file system. A new Wine prefix maps Z:
# to the host's root, links Desktop, Documents, Downloads, Music, Pictures, Videos and Templates
# to the host's home, and puts "/", the host's root, on its shell's Desktop: File Manager and
# the file chooser would show the host's files. Afterwards C: is the only drive and the user's
# folders are the device's own. Safe to run again; run before the device's programs start
# (they keep what they find).
# Usage: seal_device.sh PREFIX (its registry part only while the device's wineserver is down)
set -euo pipefail
prefix=$(cd "$1" && pwd -P)
c=$prefix/drive_c

# Every drive but C: goes (z:, and a d:: or d: that Wine may have given a CD drive). The
# serial and parallel ports (com1, lpt1) are no drives: Wine makes them again at every start.
for entry in "$prefix"/dosdevices/?: "$prefix"/dosdevices/?::; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  [ "$(basename "$entry")" = c: ] || rm -f "$entry"
done

# A link anywhere on the drive that leads out of the device becomes a folder of its own (a link
# to a file just goes); what it led to stays where it is. Wine makes a link only where it finds
# no folder.
while IFS= read -r -d '' link; do
  target=$(readlink -f "$link" || true)
  case "$target" in
    "$c" | "$c"/*) ;;
    *)
      if [ -d "$link" ]; then rm -f "$link"; mkdir "$link"; else rm -f "$link"; fi ;;
  esac
done < <(find "$c" -type l -print0)
for user in "$c"/users/*/; do
  [ "$(basename "$user")" = Public ] && continue
  for folder in Desktop Documents Downloads Music Pictures Videos AppData/Roaming/Microsoft/Windows/Templates; do
    mkdir -p "$user/$folder"
  done
done
# The device's own XDG data folder (device_env.sh), where Wine keeps the shell's Trash.
mkdir -p "$prefix/xdg_data"

# The shell's "/" on the Desktop, beside My Computer: the host's whole file system. Taken out
# of the registry file while no server holds it (a running one would write it back).
key='[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\Namespace\\{9D20AAE8-0625-44B0-9CA7-71889C2254D9}]'
if grep -qiF "$key" "$prefix/system.reg" 2>/dev/null; then
  key=$key awk 'index(tolower($0), tolower(ENVIRON["key"])) == 1 { skip = 1 } skip && $0 == "" { skip = 0; next } !skip' \
    "$prefix/system.reg" > "$prefix/system.reg.new" && mv "$prefix/system.reg.new" "$prefix/system.reg"
fi
