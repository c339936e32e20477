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
# or none) and "ROAD_focus" (the focus's frames on that page once typed). Then the first window,
# raised, opens another New Window from its menu ("menu_again"), and typed into that window's
# page, a script whose Application.login opens two new windows one after the other ("twice1",
# "twice2"); what is typed then goes to the last ("twice2_..."). Every wait is bounded.
#   new_window_keys.sh PROGRAM OUT_DIR OPENER OPENER_TWICE
set -u
program=$1 out=$2 opener=$3 opener_twice=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0
. "$here/login_lib.sh"
window_box
# Where the page's band stands in its window.
bx=$((x0 - wx)) by=$((y0 - wy))
seen=$win first=$win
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

# Types the script OPENER at once into the page of the window that has the keys, and sends it.
#   opened_by OPENER
opened_by() {
  local before
  before=$(pages)
  wait_for_rest
  xdotool key ctrl+a BackSpace
  xdotool type --delay 2 -- "$1"
  xdotool key Return
  wait_for_pages "$before"
}

new_window_by_menu "$pid" menu
typed menu /nowhere/menu_window.jex

opened_by "$opener"
take_new_window "$pid" script
typed script /nowhere/script_window.jex

xdotool windowraise "$first"
new_window_by_menu "$pid" menu_again
opened_by "$opener_twice"
take_new_window "$pid" twice1
take_new_window "$pid" twice2
typed twice2 /nowhere/twice_window.jex
