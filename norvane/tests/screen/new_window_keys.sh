#!/usr/bin/env bash
# Opens new windows on the current X display where no window manager runs (nothing places a
# window and nothing gives one the keyboard) and types into each at once with the keys alone,
# as a user does: the main menu's "New Window", chosen on the login page with a click on its
# menu button and the keys; then, typed into that window's page, a script whose
# Application.login opens the login page with TARGET_NEWWINDOW. Reported, one "key value" line
# each: "first", "menu" and "script", each window's client area "x0 y0 x1 y1" (none when it
# did not show); and for the roads "menu" and "script", what typed into the window that showed
# did there: "ROAD_said" (yes when a page said that it could not open what was typed, no after
# ten seconds), "ROAD_red" (the box of the message's red below the field of that window's page,
# or none) and "ROAD_focus" (the focus's frames on that page once typed). Every wait is bounded.
#   new_window_keys.sh PROGRAM OUT_DIR OPENER
set -u
program=$1 out=$2 opener=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0
. "$here/login_lib.sh"
window_box
# Where the page's band stands in its window.
bx=$((x0 - wx)) by=$((y0 - wy))
seen=$win
echo "first $wx $wy $((wx + ww - 1)) $((wy + wh - 1))"

# Types ADDRESS at once with the keys alone, into whichever window has them, and sends it with
# Return; reports ROAD_focus, ROAD_said and ROAD_red of the page in the window $win.
#   typed ROAD ADDRESS
typed() {
  local count
  count=$(lines_with "login page: Could not open $2:")
  wait_for_rest
  xdotool type --delay 2 -- "$2"
  wait_for_rest
  dump_screen "$out/$1.xwd"
  echo "$1_focus $(focused_frames "$out/$1.xwd")"
  xdotool key Return
  echo "$1_said $(more_lines_with "login page: Could not open $2:" "$count")"
  echo "$1_red $(wait_for_red "$out/$1_said.xwd" $((wy + by + 110)) $((wx + bx)) $((wx + ww - 1)) $((wy + by + 200)))"
}

new_window_by_menu "$pid" menu
typed menu /nowhere/menu_window.jex

before=$(pages)
wait_for_rest
xdotool key ctrl+a BackSpace
xdotool type --delay 2 -- "$opener"
xdotool key Return
wait_for_pages "$before"
take_new_window "$pid" script
typed script /nowhere/script_window.jex
