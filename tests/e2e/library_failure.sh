#!/usr/bin/env bash
# A failure of the C++ library under a program (memory that is not there, a text past its
# largest size) ends it at once with exit code 3 and "** WHAT, the program ends" in its log,
# never a half-done step: a profile save cut off by memory running out at any of its requests
# leaves the old profile whole (or, past the last request, the new one). runtime_probe.exe is
# linked as the programs are; save_probe.exe makes quillWend's save with a heap that runs out
# at its Nth request.
# Usage: library_failure.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
run="$here/../../device/run_in_device.sh"
prefix="$build/devices/tests/library_failure"
profile="$prefix/drive_c/My Documents/quillWend/Notes.cfg"
log="$prefix/drive_c/Program Files/quillWEND/quillWEND.log"
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# case NAME COMMAND LINE: the probe ends with 3 and the log's last line names the failure.
check_failure() {
  local name=$1 command=$2 line=$3 status
  rm -rf "$prefix"
  "$run" "$build" "$prefix" "$build/tests/runtime_probe.exe" "$command" >/dev/null 2>&1
  status=$?
  if [ "$status" -ne 3 ]; then
    fail "$name: exit status $status, expected 3"
  elif ! tail -n 1 "$log" 2>/dev/null | grep -q -- "- \*\* $line, the program ends"$'\r'; then
    fail "$name: the log ends with \"$(tail -n 1 "$log" 2>/dev/null)\", not \"** $line, the program ends\""
  else
    echo "ok   $name: ended with 3, \"** $line, the program ends\" in the log"
  fi
}
check_failure "memory not there" memory "out of memory"
check_failure "a text past its largest size" length "a text or list would pass its largest size"

# The programs' own entry hands wWinMain the command line after the program's name.
rm -rf "$prefix"
"$run" "$build" "$prefix" "$build/tests/runtime_probe.exe" arguments 'two  words' >/dev/null 2>&1
got=$(iconv -f UTF-16LE -t UTF-8 "$prefix/drive_c/runtime_probe.txt" 2>/dev/null)
[ "$got" = 'arguments "two  words"' ] || [ "$got" = 'arguments two  words' ] &&
  echo "ok   the entry's command line: $got" || fail "the entry's command line is \"$got\""

# Saves of the Notes profile one after another while memory runs out on another thread, after
# each of a range of delays: the probe ends at once, with its line, and Notes.cfg holds one of
# the profiles a save writes, whole, whatever step of a save the end cut off.
record=$'\xA7\xA7NotesCls\xA7C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes'
profile_hex() {  # the profile with slot 5 holding $1 (empty: the old profile)
  { printf '0A1'; head -c 5 /dev/zero; printf '%s' "$1"; head -c 27 /dev/zero
    printf '%s' "$record"; } | od -An -tx1 | tr -d ' \n'
}
old=$(profile_hex "") a7=$(profile_hex A7) a8=$(profile_hex A8)
cut=0
for delay in 0 300 1000 2000 3000 5000 8000 13000; do
  rm -rf "$prefix"
  "$run" "$build" "$prefix" "$build/tests/save_probe.exe" prepare >/dev/null 2>&1
  [ "$(od -An -tx1 "$profile" | tr -d ' \n')" = "$old" ] || fail "the old profile was not laid out"
  QUILL_REUSE_PREFIX=1 "$run" "$build" "$prefix" "$build/tests/save_probe.exe" save-running-out "$delay" >/dev/null 2>&1
  status=$?
  got=$(od -An -tx1 "$profile" 2>/dev/null | tr -d ' \n')
  [ -e "$profile.new" ] && cut=$((cut + 1))
  if [ "$status" -ne 3 ]; then
    fail "after ${delay} us: exit status $status, expected 3"
  elif [ "$got" != "$old" ] && [ "$got" != "$a7" ] && [ "$got" != "$a8" ]; then
    fail "after ${delay} us: Notes.cfg is $(stat -c %s "$profile" 2>/dev/null || echo missing) bytes, no whole profile"
  elif ! grep -q -- '- \*\* out of memory, the program ends' "$log" 2>/dev/null; then
    fail "after ${delay} us: no \"** out of memory, the program ends\" in the log"
  else
    echo "ok   memory ran out after ${delay} us of saves: a whole profile in Notes.cfg"
  fi
done
echo "     ($cut of the 8 ends cut a save off with its new file written beside the profile)"
rm -rf "$prefix"
[ "$failures" -eq 0 ]
