# Sourced by the scripts: gives the run a display. With none set, starts a private Xvfb and
# leaves its process id in display_pid (empty when a display was already there).
# Usage: start_display WIDTHxHEIGHTxDEPTH
start_display() {
  display_pid=
  [ -z "${DISPLAY:-}" ] || return 0
  local fd number
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  display_pid=$!
  if ! read -r -t 10 number <&"$fd"; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  exec {fd}<&-
  export DISPLAY=":$number"
}
