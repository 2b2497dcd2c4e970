#!/usr/bin/env bash
# Keeps a device prefix to itself, as a handheld has one file system: drive C: is its only
# drive, and the user's folders are its own. A new Wine prefix maps Z: to the host's root and
# links Desktop, Documents, Downloads, Music, Pictures, Videos and Templates to the host's
# home, so File Manager and the file chooser would show the host's files. Safe to run again;
# run before the device's programs (they keep what they find).
# Usage: seal_device.sh PREFIX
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
