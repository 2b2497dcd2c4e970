#!/usr/bin/env bash
# A profile save cut short must leave the old profile or the new one, never a truncated, empty
# or mixed file; a save that fails says so in the diagnostic log. Each case lays out a device,
# writes Notes' old profile, then saves a change under a file-size limit standing for storage
# that ends there (killed mid-write), or that reports itself full (the write fails).
# Usage: interrupted_save.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
run="$here/../../device/run_in_device.sh"
probe="$build/tests/save_probe.exe"
prefix="$build/devices/tests/interrupted_save"
profile="$prefix/drive_c/My Documents/quillWend/Notes.cfg"
log="$prefix/drive_c/Program Files/quillWEND/quillWEND.log"

record=$'\xA7\xA7NotesCls\xA7C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes'
# The old and the new profile, as hex, to compare byte for byte.
# The flags digit, 31 slot strings, one NUL, the record.
old_hex=$( { printf '0A1'; head -c 32 /dev/zero; printf '%s' "$record"; } | od -An -tx1 | tr -d ' \n')
new_hex=$( { printf '0A1'; head -c 5 /dev/zero; printf 'A7'; head -c 27 /dev/zero; printf '%s' "$record"; } |
           od -An -tx1 | tr -d ' \n')

failures=0
# case NAME LIMIT SIGNAL EXPECTED(old|new) LOGGED(yes|no)
check_case() {
  local name=$1 limit=$2 signal=$3 expected=$4 logged=$5
  rm -rf "$prefix"
  local prepared saved status
  prepared=$("$run" "$build" "$prefix" "$probe" prepare 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ "$(od -An -tx1 "$profile" 2>/dev/null | tr -d ' \n')" != "$old_hex" ]; then
    echo "FAIL $name: the old profile was not laid out (exit status $status): $prepared"
    failures=$((failures + 1))
    return
  fi
  saved=$(QUILL_REUSE_PREFIX=1 QUILL_FSIZE_LIMIT=$limit QUILL_FSIZE_SIGNAL=$signal \
    "$run" "$build" "$prefix" "$probe" save 2>&1)
  local got
  got=$(od -An -tx1 "$profile" 2>/dev/null | tr -d ' \n')
  local want=$old_hex
  [ "$expected" = new ] && want=$new_hex
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: Notes.cfg is $(stat -c %s "$profile" 2>/dev/null || echo missing) bytes, expected the $expected profile; the save said: $saved"
    failures=$((failures + 1))
  elif [ "$logged" = yes ] && ! grep -q '^.*- \*\* cannot save profile' "$log" 2>/dev/null; then
    echo "FAIL $name: no \"** cannot save profile\" line in the log"
    failures=$((failures + 1))
  else
    echo "ok   $name: the $expected profile, intact"
  fi
}

check_case "killed before the first byte" 0 default old no
check_case "killed after 1 byte" 1 default old no
check_case "killed mid-write" 20 default old no
check_case "killed before the last bytes" 70 default old no
# Storage that takes nothing cannot take the log line either; storage that ends short of the
# new profile (92 bytes) still takes the log's line (under 90).
check_case "storage full at the first byte" 0 ignore old no
check_case "storage full before the last bytes" 90 ignore old yes
check_case "room for all of it" 4096 ignore new no
rm -rf "$prefix"
[ "$failures" -eq 0 ]
