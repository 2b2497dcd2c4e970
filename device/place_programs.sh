#!/usr/bin/env bash
# Copies the built program and stand-ins to their places on a device prefix, so that a
# device always runs the latest build, gives it the caption font and keeps it to itself
# (seal_device.sh). A new stand-in is one more line in the table.
# QUILL_PROGRAMS=DIR places quillWend.exe and quillWarp.exe from DIR instead: the handheld's
# own build, run on the test device with the stand-ins of its libraries.
# Usage: place_programs.sh BUILD_DIR PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
c="$2/drive_c"

placements=(
  "quillWend.exe:Program Files/quillWEND"
  "quillWarp.exe:Program Files/quillWEND"
  "device/coredll.dll:windows/system32"
  "device/aygshell.dll:windows/system32"
  "device/commctrl.dll:windows/system32"
  "device/quillDriver.dll:windows/system32"
  "device/touchpdd.dll:windows/system32"
  "device/quillRecorder.exe:windows"
  "device/quillKeyboard.exe:windows"
  "device/peghelp.exe:windows"
  "help/quillWend.htm:windows"
  "help/quillWend_de.htm:windows"
  "device/alarm1.wav:windows"
  "device/demoApp.exe:Program Files/Demo Apps"
  "device/todayScreen.exe:windows"
  "device/quillShellHook.dll:windows/system32"
)
for entry in "${placements[@]}"; do
  file=${entry%%:*}
  dest=${entry#*:}
  from=$build
  case "$file" in quillWend.exe | quillWarp.exe) from=${QUILL_PROGRAMS:-$build} ;; esac
  if [ -f "$from/$file" ]; then
    mkdir -p "$c/$dest"
    cp --remove-destination "$from/$file" "$c/$dest/"
  fi
done

# Wine draws its caption buttons and menu marks with Marlett, but Debian's Wine looks for its
# own fonts one folder off (/usr/share/fonts): without a copy in the device's font folder the
# captions show the letters "0 1 r 2". Only Marlett: the other fonts would change every text's size.
marlett=/usr/share/wine/fonts/marlett.ttf
if [ -f "$marlett" ]; then
  mkdir -p "$c/windows/Fonts"
  cmp -s "$marlett" "$c/windows/Fonts/marlett.ttf" || cp --remove-destination "$marlett" "$c/windows/Fonts/"
fi
"$here/seal_device.sh" "$2"
