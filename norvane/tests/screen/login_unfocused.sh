#!/usr/bin/env bash
# Types into the login page on the current X display as a user does where no window manager
# runs (a kiosk, a remote session): nothing ever focuses the window, the keys go to the window
# under the pointer, and the user types without a click into the field. What the field shows is
# what Return and Open take: at the start (Return); after File... was cancelled with Escape;
# after File... opened a script that failed, where a "Q" typed replaces the path the field holds
# (selected as the field takes the keyboard back) and is read from the launcher's folder;
# and started again where the start page cannot be opened, over its address, sent with a click
# on Open. Reported, one "key value" line each: "ROAD_said" (yes when the page said that it
# could not open exactly what the field showed, no after ten seconds) and "ROAD_focus" (the
# focus's frames on the page once typed). Every wait is bounded.
#   login_unfocused.sh PROGRAM OUT_DIR BROKEN_SCRIPT USER_SETTINGS_FILE
set -u
program=$1 out=$2 broken=$3 settings=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

mkdir -p "$out/served"
serve_and_start_login_page "$out/served" "$program" "$out/first.xwd" band
. "$here/login_lib.sh"
window_box

# The page's buttons: Open (448, 86, 80 x 28) and File... (536, 86, 84 x 28).
click_open() { xdotool mousemove $((x0 + 488)) $((y0 + 100)) click 1; }
click_file() { xdotool mousemove $((x0 + 578)) $((y0 + 100)) click 1; }
# The pointer over the page's list, where a click would do nothing, so that the keys go to the
# window as they do where nothing focuses it.
rest_pointer() { xdotool mousemove $((x0 + 400)) $((y0 + 300)); }

# Types ADDRESS with the keys alone, dumps the screen into OUT_DIR/ROAD.xwd and reports
# "ROAD_focus"; then sends it with SEND (return or open) and reports "ROAD_said", the page's
# words expected for SAID (ADDRESS when empty).
#   typed ROAD ADDRESS SEND [SAID]
typed() {
  local expected=${4:-$2} count
  count=$(lines_with "login page: Could not open $expected:")
  wait_for_rest
  xdotool type --delay 2 -- "$2"
  wait_for_rest
  dump_screen "$out/$1.xwd"
  echo "$1_focus $(focused_frames "$out/$1.xwd")"
  if [ "$3" = open ]; then click_open; else xdotool key Return; fi
  echo "$1_said $(more_lines_with "login page: Could not open $expected:" "$count")"
}

# The file dialog of File... is up once the program shows a second window.
wait_for_dialog() {
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --name '^Open an application$' 2>/dev/null | wc -l)" -ge 1 ] && return
    sleep 0.1
  done
}
wait_for_no_dialog() {
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --name '^Open an application$' 2>/dev/null | wc -l)" -eq 0 ] && return
    sleep 0.1
  done
}

rest_pointer
typed start /nowhere/start.jex return

wait_for_rest
click_file
wait_for_dialog
wait_for_rest
xdotool key Escape
wait_for_no_dialog
rest_pointer
typed cancelled /nowhere/cancelled.jex return

wait_for_rest
click_file
wait_for_dialog
wait_for_rest
count=$(lines_with "login page: Could not open $broken:")
xdotool type --delay 2 -- "$broken"
xdotool key Return
wait_for_no_dialog
echo "broken_said $(more_lines_with "login page: Could not open $broken:" "$count")"
rest_pointer
typed after_broken Q return "$PWD/Q"

# Started again where the start page cannot be opened: the page offers its address, selected,
# which what is typed replaces, and Open takes what the field then shows.
restart_where_the_start_page_fails "$settings"
rest_pointer
typed fallback /nowhere/fallback.jex open
