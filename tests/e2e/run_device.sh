#!/usr/bin/env bash
# The run device as a person uses it, through the real X server (xdotool): the README's first
# steps again and again on a busy machine, the bar on top of the Today screen after each end of
# quillWend and Start opening the menu; clicks on the
# frame's buttons and the host's F1 reach the application in front as the handheld's key
# events, the companion acts on them in that application, which stays in front, and the
# frame's line says what each did, each press numbered anew, a pad direction with nothing
# assigned too; ending quillWend with OK leaves the companion performing; applications run
# once and fill the screen below the navigation bar; the Start menu holds the device's
# applications and Wine's own programs, and starts quillWend again with the saved profile;
# quillWend's question fits the screen and is answered by a click; with Wine's programs in
# front the bar's Start opens the menu, the bar names the program, whose window fills the
# screen below the bar (a fixed-size one lies inside), and Start brings a running program
# forward, each program the shell brings forward drawn active; the README's Notepad step as
# written, with a second start of quillWend bringing its sheet forward as it was, the bar's OK
# closing the picker and the sheet, the macro typing into Notepad, and a button assigned Notepad
# bringing the running one forward; a key held when the device closes goes up. Then
# scripts/run.sh --demo on its own device, headless, which sees only itself.
# Usage: run_device.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
prefix=$build/devices/tests/run_device
player=$build/device/demoPlayer.exe

. "$root/device/run_device.sh"
own_run_device "$build" "$prefix"
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
ok() {
  echo "ok   $*"
}
lines() {  # lines of a journal from line $2 on
  tail -n +"$2" "$journal/$1.txt" 2>/dev/null | tr -d '\r'
}
count() {
  wc -l < "$journal/$1.txt" 2>/dev/null | tr -d ' ' || echo 0
}
front() {
  wine "$player" front | tr -d '\r'
}
# check DESCRIPTION TENTHS COMMAND...: the outcome, polled with a generous deadline.
check() {
  local what=$1 tenths=$2
  shift 2
  if wait_for "$tenths" "$@"; then ok "$what"; else fail "$what"; return 1; fi
}
has_line() {  # JOURNAL FROM PATTERN
  lines "$1" "$2" | grep -qF -- "$3"
}
frame_said() {  # FROM TEXT: the frame's line, since the mark, after its number
  lines deviceFrame "$1" | sed -E 's/^line #[0-9]+ /line /' | grep -qxF -- "line $2"
}
windows() {  # CLASS: how many top-level windows of the class
  wine "$player" windows "$1" | tr -d '\r'
}
notes_in_front() {
  front | grep -qx 'class=NotesCls title=Notes'
}
ended() { ! kill -0 "$1" 2>/dev/null; }

cd "$c"
start_run_device "$build" "$prefix" || exit 1
eval "$(xdotool getwindowgeometry --shell "$frame_window")"
fx=$X
fy=$Y
# The frame's keys where the frame says they are; the Today screen's Start button.
click_at() { xdotool mousemove $((fx + $1)) $((fy + $2)) click "${@:3}" 1; }
where() { "$build/native/quillFrame" --where "$1"; }
button1=($(where 1)) button2=($(where 2)) button3=($(where 3)) button4=($(where 4)) pad_centre=($(where centre))
screen=($(where screen))
start_button=($((screen[0] + 32)) $((screen[1] + 13)))  # the navigation bar's Start, 64 x 26
dot=$'\xC2\xB7' arrow=$'\xE2\x86\x92'
# The bar as the X server shows it: its blue above the title's text, not a window below it.
bar_drawn() {
  local shot=$prefix.bar.png
  import -window "$frame_window" "$shot" 2>/dev/null &&
    [ "$(convert "$shot" -crop 1x1+$((screen[0] + 120))+$((screen[1] + 2)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = "#1F5CA8" ]
}

# The README's first steps, again and again on a busy machine: quillWend started on the Today
# screen, ended with OK or Cancel; the navigation bar stays drawn on top of the Today screen from
# quillWend's end on, and Start opens the menu.
busy=()
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  busy=()
}
trap 'stop_busy; end_own_run_device' EXIT
cores=$(nproc); [ "$cores" -le 4 ] || cores=4  # every core of a small machine
for _ in $(seq "$cores"); do ( while :; do :; done ) & busy+=($!); done
bar_ok=($((screen[0] + 222)) $((screen[1] + 13)))  # the bar's OK, at its right end
for round in 1 2 3 4; do
  setsid wine 'C:\Program Files\quillWEND\quillWend.exe' &
  program=$!
  device_pids+=($program)
  case $round in
    1) wine "$player" assign || fail "round $round: the Buttons page could not be edited" ;;  # step 2, then OK
    3) wine "$player" sheet && click_at "${bar_ok[@]}" ;;                                      # OK on the bar
    *) wine "$player" cancel ;;
  esac
  wait_for 300 ended "$program" || fail "round $round: quillWend did not end"
  # From its end on, at every look: the bar is drawn over the Today screen.
  covered=0
  for _ in 1 2 3 4 5; do bar_drawn || covered=$((covered + 1)); done
  [ "$covered" = 0 ] && ok "round $round: quillWend ended, the bar drawn on top of the Today screen" ||
    fail "round $round: the bar covered at $covered of 5 looks after quillWend's end"
  click_at "${start_button[@]}"
  if wine "$player" menus 1; then
    ok "round $round: Start opens the menu"
    xdotool key Escape
  else
    fail "round $round: Start tapped, no menu; in front: $(front)"
  fi
done
stop_busy
trap end_own_run_device EXIT
# The companion quillWend started ends: the keys below meet none.
wine 'C:\Program Files\quillWEND\quillWarp.exe' /quit >/dev/null 2>&1

# Notes, noting the keys it gets, in front; no companion runs yet.
setsid wine 'C:\Program Files\Demo Apps\demoApp.exe' /class NotesCls /title Notes /keys 1 &
device_pids+=($!)
wait_for 300 notes_in_front
check "Notes, shown after the bar, in front: the navigation bar drawn on top" 100 bar_drawn
# A learned code is what the frame sends; a code of 0 ("not learned") sends the default.
wine reg add 'HKCU\Software\lorvaTech\quillWend' /v remapped /t REG_DWORD /d 1 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\lorvaTech\quillWend' /v button1 /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\lorvaTech\quillWend' /v button2 /t REG_DWORD /d 0xC8 /f >/dev/null 2>&1
mark=$(( $(count demoApp) + 1 )); kmark=$(( $(count quillKeyboard) + 1 )); fmark=$(( $(count deviceFrame) + 1 ))
click_at "${button1[@]}"
check "no companion: button 1 reaches Notes as Win + 0xC1" 300 has_line demoApp "$mark" "key 0xC1"
check "no companion: the frame says so" 100 frame_said "$fmark" "no companion running"
click_at "${button2[@]}"
check "a learned code (0xC8) is what the frame sends" 300 has_line demoApp "$mark" "key 0xC8"
with_win() {  # FROM COUNT: that many key events with Win since the mark
  [ "$(lines quillKeyboard "$1" | grep -c ' win$')" = "$2" ]
}
check "the keyboard driver sent Win with both" 10 with_win "$kmark" 4
click_at "${pad_centre[@]}"
check "the pad's centre reaches Notes as Enter" 300 has_line demoApp "$mark" "key 0x0D"
notes_in_front && ok "Notes still in front after the clicks" || fail "front after the clicks: $(front)"
wine reg delete 'HKCU\Software\lorvaTech\quillWend' /f >/dev/null 2>&1

# quillWend (which starts the companion): button 1's press on the default profile starts
# Notes; OK. The companion goes on performing: a press on the frame starts Notes.
setsid wine 'C:\Program Files\quillWEND\quillWend.exe' &
program=$!
device_pids+=($program)
wine "$player" assign || fail "the Buttons page could not be edited"
check "OK ends quillWend" 300 ended "$program"
wmark=$(( $(count quillWarp) + 1 )); mark=$(( $(count demoApp) + 1 )); fmark=$(( $(count deviceFrame) + 1 ))
wait_for 300 notes_in_front
click_at "${button1[@]}"
# Notes runs already: a start brings it forward and ends.
check "after OK a press acts: Notes started, the running one brought forward" 300 has_line demoApp "$mark" "again class=NotesCls"
check "the frame's line: started Notes" 100 frame_said "$fmark" "Button 1 $dot press $dot default profile $arrow started Notes"
# Four more presses: one Notes, and each press a new line under the screen.
for _ in 1 2 3 4; do click_at "${button1[@]}"; done
again() { [ "$(lines demoApp "$mark" | grep -c '^again class=NotesCls')" = 5 ]; }
check "five presses, five starts handed to the running Notes" 300 again
[ "$(windows NotesCls)" = 1 ] && ok "one Notes window" || fail "Notes windows: $(windows NotesCls)"
said=$(lines deviceFrame "$fmark" | grep -c "started Notes$")
numbers=$(lines deviceFrame "$fmark" | grep "started Notes$" | sed -E 's/^line (#[0-9]+) .*/\1/' | sort -u | wc -l)
[ "$said" = 5 ] && [ "$numbers" = 5 ] && ok "five identical presses, five lines, each with its own number" ||
  fail "the line for five presses: $(lines deviceFrame "$fmark" | tr '\n' '|')"
check "quillWend ended, Notes in front: the navigation bar drawn on top" 100 bar_drawn
[ "$(wine "$player" rect | tr -d '\r')" = "0 26 240 320 no caption" ] && ok "Notes fills the screen below the navigation bar" ||
  fail "Notes' window: $(wine "$player" rect)"
# A pad direction with nothing assigned, and a button with nothing assigned held: each is
# passed on to Notes and said.
fmark=$(( $(count deviceFrame) + 1 )); mark=$(( $(count demoApp) + 1 ))
click_at $(where up)
check "an unassigned pad direction reaches Notes" 300 has_line demoApp "$mark" "key 0x26"
check "the frame says it passed on" 100 frame_said "$fmark" "Up $dot press $dot nothing assigned $arrow passed on"
xdotool mousemove $((fx + button2[0])) $((fy + button2[1])) mousedown 1
check "button 2 held, nothing assigned: passed on at once" 100 frame_said "$fmark" "Button 2 $dot press $dot nothing assigned $arrow passed on"
xdotool mouseup 1

# Notes' own profile: button 1's press scrolls up, button 2's hold scrolls down, button 3's
# double-click scrolls left. Settings -> Buttons in the Today screen's Start menu starts
# quillWend again, showing the saved default profile; Cancel, and the companion reloads.
record=$'\xA7\xA7NotesCls\xA7C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes'
{ printf '0S1\0\0\0\0\0S2\0\0S3\0'; head -c 24 /dev/zero; printf '%s' "$record"; } > "$c/My Documents/quillWend/Notes.cfg"
tmark=$(( $(count todayScreen) + 1 ))
click_at "${start_button[@]}"
wine "$player" menus 1 || fail "no Start menu"
xdotool key s
wine "$player" menus 2 || fail "no Settings menu"
xdotool key b
check "Start menu: Settings -> Buttons chosen" 300 has_line todayScreen "$tmark" 'menu Settings\Buttons'
shown=$(wine "$player" shown | tr -d '\r')
[ "$shown" = $'app=*<Default>\npress=Notes' ] && ok "quillWend again, the saved profile shown" ||
  fail "quillWend shows: $(echo $shown)"
# The Start menu is the device's: its applications and Wine's own programs, no test entries.
apps=$(wine "$player" apps | tr -d '\r' | tr '\n' '|')
[ "$apps" = "*<Default>|*Notes|Calculator|Calendar|Contacts|File Explorer|File Manager|Minesweeper|Notepad|Solitaire|Tasks|Today Screen|WordPad|" ] &&
  ok "the App list: the device's applications" || fail "the App list: $apps"
# The red cross asks whether to delete the profile: the question inside the screen, its title
# and text whole; No, clicked, keeps the profile.
delete=($(wine "$player" where "$(awk '/define IDC_IMAGE_DELETE /{print $3}' "$root/res/resource.h")" | tr -d '\r' | cut -d' ' -f2-))
click_at $((screen[0] + delete[0])) $((screen[1] + delete[1]))
box=$(wine "$player" box | tr -d '\r')
read -r _ left top right bottom < <(echo "$box" | grep '^box ')
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 240 ] && [ "$bottom" -le 320 ] &&
  ok "the question inside the 240 x 320 screen: $left,$top - $right,$bottom" || fail "the question's box: $box"
echo "$box" | grep -qx 'title quillWend' && echo "$box" | grep -qx 'text Do you really want to delete profile?' &&
  echo "$box" | grep -qx fits && ok "its title and text whole" || fail "the question: $box"
no=($(echo "$box" | sed -n 's/^no //p'))
click_at $((screen[0] + no[0])) $((screen[1] + no[1]))
shown=$(wine "$player" shown | tr -d '\r')
[ "$shown" = $'app=*<Default>\npress=Notes' ] && ok "No clicked: the profile stays" || fail "after No: $(echo $shown)"
wmark=$(( $(count quillWarp) + 1 ))
wine "$player" cancel
check "Cancel: the companion reloads" 300 has_line quillWarp "$wmark" "CONFIG_CLOSED"

# The test's Notes brought forward, with its profile: clicks, a hold and a double-click on
# the frame, and F1, each performed in Notes, Notes still in front, each said on the frame.
mark=$(( $(count demoApp) + 1 ))
setsid wine 'C:\Program Files\Demo Apps\demoApp.exe' /class NotesCls /title Notes /keys 1 &
device_pids+=($!)
wait_for 300 has_line demoApp "$mark" "again class=NotesCls"
wait_for 300 notes_in_front
step() {  # DESCRIPTION KEY FRAME_TEXT ACTION...
  local what=$1 key=$2 said=$3
  shift 3
  local m=$(( $(count demoApp) + 1 )) f=$(( $(count deviceFrame) + 1 ))
  "$@"
  check "$what: $key reached Notes" 300 has_line demoApp "$m" "key $key "
  check "$what: the frame says \"$said\"" 100 frame_said "$f" "$said"
  notes_in_front && ok "$what: Notes still in front" || fail "$what: in front is $(front)"
}
hold_button2() {
  local w=$(( $(count quillWarp) + 1 ))
  xdotool mousemove $((fx + button2[0])) $((fy + button2[1])) mousedown 1
  wait_for 300 has_line quillWarp "$w" "gesture=hold"
  xdotool mouseup 1
}
step "button 1 clicked" 0x26 "Button 1 $dot press $dot Notes profile $arrow Scroll up" click_at "${button1[@]}"
step "button 2 held" 0x28 "Button 2 $dot hold $dot Notes profile $arrow Scroll down" hold_button2
step "button 3 double-clicked" 0x25 "Button 3 $dot double-click $dot Notes profile $arrow Scroll left" \
  click_at "${button3[@]}" --repeat 2 --delay 120
# The host's keys go to the device's screen, where the keyboard driver takes F1-F5: Notes's
# own X window, or the Wine desktop's, which hands them to the window in front (the bar's
# restacking may leave the X focus there).
focus=$(xdotool getwindowfocus)
[ "$focus" -ne $((frame_window)) ] && xwininfo -id "$focus" | grep -Eq '"Notes"|"Device - Wine desktop"' && ok "the keyboard is the device screen's, not the frame's" ||
  fail "the keyboard is with $(xwininfo -id "$focus" | grep 'Window id')"
kmark=$(( $(count quillKeyboard) + 1 ))
step "F1 pressed" 0x26 "Button 1 $dot press $dot Notes profile $arrow Scroll up" xdotool key F1
check "F1 is hardware button 1 with Win" 10 has_line quillKeyboard "$kmark" "down key=1 code=0xC1 win"
# A held F2 holds button 2: one press however long the key repeats.
kmark=$(( $(count quillKeyboard) + 1 ))
hold_f2() {
  local w=$(( $(count quillWarp) + 1 ))
  xdotool keydown F2
  wait_for 300 has_line quillWarp "$w" "gesture=hold"
  xdotool keyup F2
}
step "F2 held" 0x28 "Button 2 $dot hold $dot Notes profile $arrow Scroll down" hold_f2
downs() { [ "$(lines quillKeyboard "$1" | grep -c "^down key=$2 ")" = "$3" ]; }
check "F2 held: one key-down" 10 downs "$kmark" 2 1

# The navigation bar with Wine's own programs in front, each started from the Start menu
# (Programs: Accessories, Games, Calendar, Contacts, File Explorer, File Manager, Notepad,
# Notes, Tasks, WordPad; Games: Minesweeper, Solitaire): Start opens the menu whatever is in
# front, the bar names the program, and its main window fills the screen below the bar (a
# fixed-size one lies inside that area).
bar_says() {  # TITLE [ok]: the name the bar shows, and whether it carries OK
  local bar
  bar=$(wine "$player" bar | tr -d '\r')
  last_bar="$(echo $bar), in front: $(front)"
  echo "$bar" | grep -qx "bar 0 0 240 26 topmost" && echo "$bar" | grep -qxF -- "title $1" &&
    { [ "${2:-}" = ok ] && echo "$bar" | grep -q '^ok ' || { [ -z "${2:-}" ] && ! echo "$bar" | grep -q '^ok '; }; }
}
# check_bar DESCRIPTION TITLE [ok]: the bar's name polled; a failure says what it showed.
check_bar() {
  check "$1" 100 bar_says "${@:2}" || echo "  the bar: $last_bar"
}
placed() {  # CLASS PLACE
  [ "$(wine "$player" place "$1" | tr -d '\r')" = "$2" ]
}
in_front() {  # CLASS
  front | grep -q "^class=$1 "
}
caption_active() {  # CLASS: its caption drawn in the active window's blue, not the inactive grey
  local place shot=$prefix.caption.png pixel
  place=($(wine "$player" place "$1" | tr -d '\r')) && [ ${#place[@]} = 5 ] || return 1
  import -window "$frame_window" "$shot" 2>/dev/null || return 1
  pixel=($(convert "$shot" -crop 1x1+$((screen[0] + place[0] + 100))+$((screen[1] + place[1] + 5)) -depth 8 txt:- |
           sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'))
  [ ${#pixel[@]} = 3 ] && [ $((pixel[2] - pixel[0])) -gt 60 ]
}
start_from_menu() {  # KEYS...: Start tapped on the bar, the menu walked with the keys
  click_at "${start_button[@]}"
  wine "$player" menus 1 || { fail "Start opened no menu with $(front) in front"; return 1; }
  xdotool key --delay 60 "$@"
}
check_bar "the bar names Notes, in front" Notes
start_from_menu Down Down Down Down Down Down Down Return
check "Start with Notes in front: Notepad started" 300 in_front Notepad
check_bar "the bar names Notepad" "Untitled - Notepad"
check "Notepad fills the screen below the bar" 100 placed Notepad "0 26 240 320 sizable"
check "Notepad, brought forward by the shell, drawn as the active window" 100 caption_active Notepad
start_from_menu Down Down Down Down Down Down Down Down Down Down Return
check "Start with Notepad in front: WordPad started" 300 in_front WORDPADTOP
check_bar "the bar names WordPad" "Document - Wine Wordpad"
check "WordPad fills the screen below the bar" 100 placed WORDPADTOP "0 26 240 320 sizable"
check "WordPad drawn as the active window" 100 caption_active WORDPADTOP
start_from_menu Down Down Down Down Down Down Return
check "Start with WordPad in front: File Manager started" 300 in_front WFS_Frame
check_bar "the bar names File Manager" 'Wine File Manager - [C:\]'
check "File Manager fills the screen below the bar" 100 placed WFS_Frame "0 26 240 320 sizable"
check "File Manager drawn as the active window" 100 caption_active WFS_Frame
start_from_menu Down Down Right Return
check "Start with File Manager in front: Minesweeper started" 300 in_front WineMine
check_bar "the bar names Minesweeper" WineMine
check "Minesweeper, of a fixed size, lies below the bar" 100 placed WineMine "0 26 160 252 fixed"
check "the bar drawn on top of Wine's programs" 100 bar_drawn
# A program's window made over the bar's place shows below it the first time it shows.
first=$(wine "$player" firstshow | tr -d '\r')
[ "$first" = "0 26 240 320" ] && ok "a window made at the top left first shows filling the area below the bar" ||
  fail "a window made at the top left first showed at $first"
# One instance: Start brings a running program forward.
start_from_menu Down Down Down Down Down Down Down Return
check "Start -> Notepad while Notepad runs: the running one in front" 300 in_front Notepad
check "the Notepad brought forward drawn as the active window" 100 caption_active Notepad
start_from_menu Down Down Down Down Down Down Down Down Down Down Return
check "Start -> WordPad while WordPad runs: the running one in front" 300 in_front WORDPADTOP
check_bar "the bar follows it" "Document - Wine Wordpad"
[ "$(windows Notepad)" = 1 ] && [ "$(windows WORDPADTOP)" = 1 ] && ok "one Notepad, one WordPad" ||
  fail "windows: $(windows Notepad) Notepad, $(windows WORDPADTOP) WordPad"
# Start left without a choice gives the front back.
click_at "${start_button[@]}"
wine "$player" menus 1 || fail "no Start menu"
xdotool key Escape
check "Start left with Escape: WordPad in front again" 300 in_front WORDPADTOP

# The macro in Notepad, as the README's step 6 has it: Start -> Notepad (running: brought
# forward); Start -> Settings -> Buttons; Notepad in the App list, button 3, {Macro} in the
# Press list and its diskette (the capture starts Notepad once and closes it); the picker's
# Greeting tapped and the bar's OK; the bar's OK for the sheet; Notepad in front, button 3.
start_from_menu Down Down Down Down Down Down Down Return
check "step 6: Start -> Notepad: Notepad in front" 300 in_front Notepad
start_from_menu s
wine "$player" menus 2 || fail "no Settings menu"
xdotool key b
wine "$player" sheet || fail "quillWend's sheet did not come"
sheet_below_bar() { [ "$(wine "$player" rect | tr -d '\r')" = "0 26 240 320 no caption" ]; }
check "the sheet in front lies below the bar" 100 sheet_below_bar
check_bar "the bar names quillWend and carries OK" quillWend ok
check "the bar drawn on top of the sheet" 100 bar_drawn
id() { awk "/define $1 /{print \$3}" "$root/res/resource.h"; }
# Beside the step: the default profile's button 2 starts Notepad (see below).
wine "$player" tap "$(id IDC_IMAGE_BUTTON2)"
wine "$player" choose "$(id IDC_COMBO_PRESS)" Notepad || fail "no Notepad in the Press list"
wine "$player" tap "$(id IDC_IMAGE_SAVE_PRESS)"
wine "$player" choose "$(id IDC_COMBO_APP)" Notepad || fail "no Notepad in the App list"
wine "$player" tap "$(id IDC_IMAGE_BUTTON3)"
wine "$player" choose "$(id IDC_COMBO_PRESS)" '{Macro}' || fail "no {Macro} in the Press list"
# A second start of quillWend meanwhile, as a person gives it (Start -> Settings -> Buttons),
# {Macro} still waiting for its diskette: the running sheet comes forward whole, below the bar
# with the bar's OK, its page and the waiting choice as they were; one quillWend runs.
pending=$(wine "$player" shown | tr -d '\r')
start_from_menu s
wine "$player" menus 2 || fail "no Settings menu"
xdotool key b
check "a second start: the running sheet in front, below the bar" 100 sheet_below_bar
check_bar "a second start: the bar names quillWend and carries OK" quillWend ok
check "a second start: the bar drawn on top of the sheet" 100 bar_drawn
again_shown=$(wine "$player" shown | tr -d '\r')
[ "$again_shown" = "$pending" ] && [ "$pending" = $'app=Notepad\npress={Macro}' ] &&
  ok "a second start: the page and its waiting choice as they were" || fail "a second start: before $(echo $pending), after $(echo $again_shown)"
one_quillwend() { [ "$(windows quillWENDCls)" = 1 ]; }
check "a second start: one quillWend" 10 one_quillwend
wine "$player" tap "$(id IDC_IMAGE_SAVE_PRESS)"
greeting=($(wine "$player" picker | tr -d '\r' | sed -n 's/^item Greeting //p'))
[ ${#greeting[@]} = 2 ] && ok "the picker lists Greeting" || fail "the picker: $(wine "$player" picker)"
# Another start with the picker open: the picker, which the sheet has open, comes forward.
start_from_menu s
wine "$player" menus 2 || fail "no Settings menu"
xdotool key b
check_bar "a second start with the picker open: the picker in front, the bar's OK its own" Macros ok
click_at $((screen[0] + greeting[0])) $((screen[1] + greeting[1]))
check_bar "the bar names the picker and carries OK" Macros ok
click_at "${bar_ok[@]}"
check_bar "the bar's OK is the picker's: it closes, the sheet in front" quillWend ok
[ "$(windows Notepad)" = 1 ] && ok "the capture's Notepad closed again" || fail "Notepad windows: $(windows Notepad)"
tmark=$(( $(count todayScreen) + 1 ))
click_at "${bar_ok[@]}"
no_quillwend() { [ "$(windows quillWENDCls)" = 0 ]; }
check "the bar's OK is the sheet's: quillWend ends" 300 no_quillwend
check "the bar journals the tap" 10 has_line todayScreen "$tmark" "done quillWend"
grep -qa 'MCGreeting.mac' "$c/My Documents/quillWend/Notepad.cfg" && ok "Notepad's profile holds the macro" ||
  fail "Notepad.cfg: $(od -c "$c/My Documents/quillWend/Notepad.cfg" | head -n 3)"
start_from_menu Down Down Down Down Down Down Down Return
notepad_in_front() { in_front Notepad; }
check "Notepad in front" 300 notepad_in_front
fmark=$(( $(count deviceFrame) + 1 ))
# The pointer first, then the click where it is: Wine takes the keys' state from the X server
# when the pointer enters its screen, which would let go of a Shift the macro holds then.
xdotool mousemove $((fx + button3[0])) $((fy + button3[1]))
notepad_in_front
xdotool click 1
greeted() { [ "$(wine "$player" text Notepad | tr -d '\r')" = "Hello from quillWend" ]; }
check "a macro typed into Notepad" 300 greeted || echo "  Notepad holds: $(wine "$player" text Notepad); the companion: $(lines quillWarp 1 | tail -n 3)"
check "the frame says so" 100 frame_said "$fmark" "Button 3 $dot press $dot Notepad profile $arrow replaying macro Greeting.mac (44 key events)"
# One copy of a program whoever starts it: with WordPad in front, button 2 (the default
# profile's Notepad) brings the running Notepad, greeting and all, forward, as Start does.
start_from_menu Down Down Down Down Down Down Down Down Down Down Return
check "Start -> WordPad: WordPad in front" 300 in_front WORDPADTOP
fmark=$(( $(count deviceFrame) + 1 ))
click_at "${button2[@]}"
check "button 2 with WordPad in front: the frame says it started Notepad" 300 frame_said "$fmark" "Button 2 $dot press $dot default profile $arrow started Notepad"
check "button 2: Notepad in front" 300 notepad_in_front
[ "$(windows Notepad)" = 1 ] && greeted && ok "button 2: the running Notepad, no second one" ||
  fail "button 2: $(windows Notepad) Notepad windows, the one in front holds \"$(wine "$player" text Notepad)\""

# A recording in Notepad as a user gives it, by the keyboard and the pad (the host's Enter is the
# pad's centre): Start -> Settings -> Buttons, Notepad, button 3, Hold, {Macro} and its diskette;
# Tab to Record, Enter, Enter on the instruction. Whatever comes to the front has the keyboard:
# Notepad, started for the recording, takes the keys typed; the picker, brought forward by a
# second start while the recording is armed, answers Tab; the picker after the recording, and
# the list whose diskette opened it once it closes; Notepad once the sheet's OK ends quillWend.
# A second recording never replaces the first: it is Notepad1, and the hold that names Notepad
# still replays the first.
notepad_text() { wine "$player" text Notepad | tr -d '\r'; }
notepad_ends() { case "$(notepad_text)" in *"$1") return 0 ;; esac; return 1; }
focus_on() { wine "$player" focus | tr -d '\r' | grep -q "^focus class=$1 id=$2 "; }
focus_in() { wine "$player" focus | tr -d '\r' | grep -q " parent=$1$"; }
box_up() { wine "$player" focus | tr -d '\r' | grep -qx 'class=#32770 title=quillWend'; }
picker_front() { wine "$player" focus | tr -d '\r' | grep -qx 'class=#32770 title=Macros'; }
signal_said() { has_line quillWarp "$1" "SIGNAL $2"; }
record_by_keys() {  # DESCRIPTION: {Macro} on the Hold list's diskette, then Record from the picker's OK
  # by Tab, Tab, Enter, and the instruction's Enter
  wine "$player" choose "$(id IDC_COMBO_HOLD)" '{Macro}' || fail "no {Macro} in the Hold list"
  wine "$player" tap "$(id IDC_IMAGE_SAVE_HOLD)"
  wine "$player" picker >/dev/null || fail "no picker"
  check "$1: the picker has the keyboard on OK" 50 focus_on Button 1
  xdotool key Tab Tab
  check "$1: Tab, Tab to Record" 50 focus_on Button "$(id IDC_BUTTON_RECORD)" || return 1
  xdotool key Return
  check "$1: Enter on Record, the instruction shown" 100 box_up || return 1
  xdotool key Return
  check "$1: Enter on the instruction, Notepad in front" 300 notepad_in_front
}
record_typing() {  # DESCRIPTION TEXT NOTEPAD_ENDS: button 4, the text typed into Notepad, button 4
  local mark=$(( $(count quillWarp) + 1 ))
  click_at "${button4[@]}"
  check "$1: button 4 starts it" 300 signal_said "$mark" start
  # The companion's line says the signal went to quillWend, which then starts the recorder:
  # what is typed before the recorder follows the keys is not recorded.
  check "$1: the recorder follows the keys" 300 wine "$player" recorder
  xdotool type --delay 60 "$2"
  check "$1: what is typed reaches Notepad" 100 notepad_ends "$3" || echo "  Notepad holds: $(notepad_text)"
  click_at "${button4[@]}"
  check "$1: button 4 ends it" 300 signal_said "$mark" stop
  check "$1 ended: the picker in front" 100 picker_front
}
start_from_menu s
wine "$player" menus 2 || fail "no Settings menu"
xdotool key b
wine "$player" sheet || fail "quillWend's sheet did not come"
wine "$player" choose "$(id IDC_COMBO_APP)" '*Notepad' || fail "no *Notepad in the App list"
wine "$player" tap "$(id IDC_IMAGE_BUTTON3)"
# A tap into the Hold list's field gives it the keyboard.
hold=($(wine "$player" where "$(id IDC_COMBO_HOLD)" | tr -d '\r' | cut -d' ' -f2-))
click_at $((screen[0] + hold[0] - 20)) $((screen[1] + hold[1]))
check "a tap into the Hold list gives it the keyboard" 50 focus_in "$(id IDC_COMBO_HOLD)"
record_by_keys "recording 1"
xdotool type --delay 40 typed
check "recording 1: the keys typed reach Notepad" 100 notepad_ends typed || echo "  Notepad holds: $(notepad_text); $(wine "$player" focus)"
# Armed, Start -> Settings -> Buttons: the picker comes forward with the keyboard.
start_from_menu s
wine "$player" menus 2 || fail "no Settings menu"
xdotool key b
check "armed, a second start: the picker in front" 100 picker_front
xdotool key Tab
check "armed, a second start: Tab moves in the picker" 50 focus_on SysListView32 "$(id IDC_LIST_NAMES)" ||
  echo "  $(wine "$player" focus | tr '\r\n' '  '); Notepad holds: $(notepad_text)"
start_from_menu Down Down Down Down Down Down Down Return
check "Start -> Notepad: Notepad in front" 300 notepad_in_front
record_typing "recording 1" rec typedrec
cp "$c/My Documents/quillWend/Notepad.mac" "$prefix.first.mac" 2>/dev/null || fail "no Notepad.mac recorded"
grep -q '^down 0x52 ' "$prefix.first.mac" && ok "recording 1 holds the keys typed" || fail "Notepad.mac: $(cat "$prefix.first.mac")"
check "the picker has the keyboard where it was, on its list" 50 focus_on SysListView32 "$(id IDC_LIST_NAMES)"
xdotool key shift+Tab
check "after the recording the picker answers Shift+Tab" 50 focus_on Button "$(id IDC_BUTTON_RECORD)"
xdotool key Tab
check "and Tab" 50 focus_on SysListView32 "$(id IDC_LIST_NAMES)"
item=($(wine "$player" picker | tr -d '\r' | sed -n 's/^item Notepad //p'))
[ ${#item[@]} = 2 ] && click_at $((screen[0] + item[0])) $((screen[1] + item[1])) || fail "the picker lists no Notepad"
xdotool key Return
check "Enter in the list picks Notepad: the picker closes, the Hold list has the keyboard" 100 focus_in "$(id IDC_COMBO_HOLD)" ||
  echo "  $(wine "$player" focus | tr '\r\n' '  ')"
# The second recording for Notepad.
record_by_keys "recording 2"
record_typing "recording 2" two typedrectwo
names=$(wine "$player" picker | tr -d '\r' | cut -d' ' -f2 | sort | tr '\n' ' ')
[ "$names" = "Greeting Notepad Notepad1 " ] && ok "recording 2 is Notepad1, beside Notepad" || fail "the picker lists: $names"
cmp -s "$prefix.first.mac" "$c/My Documents/quillWend/Notepad.mac" && ok "Notepad.mac kept as recorded" ||
  fail "Notepad.mac changed: $(cat "$c/My Documents/quillWend/Notepad.mac")"
xdotool key Escape
check "Escape closes the picker: the sheet in front" 100 focus_in "$(id IDC_COMBO_HOLD)"
# Tasks' own profile (below), read by the companion at the sheet's end: button 5's press opens
# the Start menu, button 1's is the backlight.
record=$'\xA7\xA7TasksCls\xA7C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Tasks'
python3 -c "
import os, sys
slots=['']*31; slots[12]='M1'; slots[0]='A7'
sys.stdout.buffer.write(b'0'+b''.join(s.encode()+b'\0' for s in slots)+b'\0'+os.fsencode(sys.argv[1]))" "$record" \
  > "$c/My Documents/quillWend/Tasks.cfg"
click_at "${bar_ok[@]}"
check "the bar's OK ends quillWend" 300 no_quillwend
check "OK: Notepad in front" 300 notepad_in_front
xdotool type --delay 40 back
check "after OK the keys typed reach Notepad" 100 notepad_ends typedrectwoback || echo "  Notepad holds: $(notepad_text)"
xdotool mousemove $((fx + button3[0])) $((fy + button3[1])) mousedown 1
wait_for 300 has_line quillWarp 1 "gesture=hold profile=Notepad slot=\"MCNotepad.mac\""
xdotool mouseup 1
check "button 3 held in Notepad replays the first recording" 300 notepad_ends typedrectwobackrec ||
  echo "  Notepad holds: $(notepad_text)"

# In Tasks, F5 and a click, as the handheld's keys: button 5 opens the Start menu, button 1 says
# the device has no backlight.
start_from_menu Down Down Down Down Down Down Down Down Down Return
tasks_in_front() { front | grep -qx 'class=TasksCls title=Tasks'; }
check "Start -> Tasks: Tasks in front" 300 tasks_in_front
fmark=$(( $(count deviceFrame) + 1 ))
xdotool key F5
check "F5 in Tasks: the Start menu opens" 100 wine "$player" menus 1
check "the frame says so" 100 frame_said "$fmark" "Button 5 $dot press $dot Tasks profile $arrow opened the Start menu"
xdotool key Escape
check "the menu left: Tasks in front" 300 tasks_in_front
click_at "${button1[@]}"
check "button 1 in Tasks: the frame says the device has no backlight" 100 frame_said "$fmark" "Button 1 $dot press $dot Tasks profile $arrow not on this device: a backlight"

# Closing the device with button 4 held down: its keys go up before the frame ends.
kmark=$(( $(count quillKeyboard) + 1 ))
xdotool mousemove $((fx + button4[0])) $((fy + button4[1])) mousedown 1
wait_for 300 has_line quillKeyboard "$kmark" "down key=4"
kill -TERM "$frame_pid"
wait "$frame_pid"
[ "$(lines quillKeyboard "$kmark" | tr '\n' '|')" = "down key=4 code=0xC4 win|up key=4 code=0xC4 win|end|" ] &&
  ok "closed while button 4 was held: its keys went up" || fail "closed while held: $(lines quillKeyboard "$kmark" | tr '\n' '|')"
xdotool mouseup 1
end_own_run_device
trap - EXIT

# The demo, headless on a device of its own.
demo_prefix=$build/devices/tests/run_demo
rm -rf "$demo_prefix"
out=$(env -u DISPLAY QUILL_BUILD="$build" QUILL_NO_SETUP=1 QUILL_RUN_DEVICE="$demo_prefix" QUILL_SCREENSHOTS="$demo_prefix.shots" \
      "$root/scripts/run.sh" --demo 2>&1)
shot=$demo_prefix.shots/demo.png
echo "$out" | grep -qx 'front window when shot: class=NotesCls title=Notes' && [ -s "$shot" ] &&
  [ "$(identify -format '%wx%h' "$shot")" = 340x610 ] && ok "--demo: the device's screenshot, Notes in front" ||
  fail "--demo: $out"
bar_pixel=$(convert "$shot" -crop 1x1+$((screen[0] + 120))+$((screen[1] + 2)) -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}')
[ "$bar_pixel" = "#1F5CA8" ] && ok "--demo: the navigation bar drawn on top of Notes in the screenshot" ||
  fail "--demo: the screenshot's bar pixel is $bar_pixel"
echo "$out" | grep -q "^demo: #[0-9]* Button 1 $dot press $dot default profile $arrow started Notes$" &&
  ok "--demo: the frame's line says Notes started" || fail "--demo line: $out"
[ "$(echo "$out" | tail -n 1)" = "The device has ended: every program of the run is closed." ] &&
  ok "--demo: the run ends saying the device has ended" || fail "--demo's last line: $(echo "$out" | tail -n 1)"
# The device as scripts/run.sh makes it sees only itself: C: is its only drive, nothing on it
# links out to the host, and no program was refused a host folder.
drives=$(cd "$demo_prefix/dosdevices" && ls -d ?: ?:: 2>/dev/null | tr '\n' ' ')
links=$(find "$demo_prefix/drive_c" -type l | head -n 3)
[ "$drives" = "c: " ] && [ -z "$links" ] && ! echo "$out" | grep -q 'Read access denied' &&
  ok "--demo: C: the device's only drive, no link out of it" || fail "--demo's device: drives $drives, links $links"
rm -rf "$demo_prefix" "$demo_prefix.shots" "$prefix" "$prefix.bar.png" "$prefix.caption.png" "$prefix.first.mac"
[ "$failures" -eq 0 ]
