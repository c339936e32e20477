#!/usr/bin/env bash
# Types into the login page on the current X display as a user does who reaches for the keys
# without a click into the field: the window gets the keyboard as a window manager gives it
# (the display runs none), and what is typed must land in the field, on every road the page
# shows on and after every failure however it was sent. Started without an address, the page
# at the start; a missing file sent with a click on Open; an address the served folder does
# not hold (whose failure comes later) sent with a click on Open; the page's "+", the main
# menu's "New Tab" and "New Window", the settings' "Open the login page"; GOOD typed (a script
# that prints "good ran" and gives its tab back to the login page) and the fresh page after
# it; that address, gone from the disk, picked from the list with a click. Then the launcher
# started again where the user's start page cannot be opened, whose page offers its address:
# typing replaces it. After each road a missing address ("/nowhere/ROAD.jex") is typed with
# the keys alone (over the field's text where it holds some) and sent, with Return unless the
# road says otherwise; reported, one "key value" line each: "ROAD_focus" (the focus's frames
# on the page once typed, dumped into OUT_DIR/ROAD.xwd) and "ROAD_said" (yes when the page
# said that it could not open exactly what was typed, no after ten seconds). Every wait is
# bounded.
#   login_keys.sh PROGRAM OUT_DIR GOOD USER_SETTINGS_FILE
set -u
program=$1 out=$2 good=$3 settings=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

mkdir -p "$out/served"
serve_and_start_login_page "$out/served" "$program" "$out/first.xwd" band
. "$here/login_lib.sh"
window_box

failures() { lines_with "login page: Could not open $1:"; }
# Sends what the field holds: Return, or a click on the Open button (448, 86, 80 x 28).
send() {
  if [ "$1" = open ]; then
    xdotool mousemove $((x0 + 488)) $((y0 + 100)) click 1
  else
    xdotool key Return
  fi
}
# Types ADDRESS into the page of the window $win with the keys alone, over the field's text
# when HOW is "over", and sends it with SEND; reports "ROAD_focus" and "ROAD_said".
#   typed ROAD ADDRESS HOW SEND
typed() {
  local count
  count=$(failures "$2")
  wait_for_rest
  xdotool windowfocus "$win"
  [ "$3" = over ] && xdotool key ctrl+a BackSpace
  xdotool type --delay 2 -- "$2"
  wait_for_rest
  dump_screen "$out/$1.xwd"
  echo "$1_focus $(focused_frames "$out/$1.xwd")"
  send "$4"
  echo "$1_said $(more_lines_with "login page: Could not open $2:" "$count")"
}
# The page's menu button at the band's right end: its $1-th item.
choose() { choose_menu_item $((x1 - 21)) $((y0 + 22)) "$1"; }

typed start /nowhere/start.jex fresh return
typed open_click /nowhere/open_click.jex over open
typed late_click "http://127.0.0.1:$port/absent.jex" over open
typed after_late /nowhere/after_late.jex over return

before=$(pages)
wait_for_rest
xdotool windowfocus "$win"
xdotool mousemove $((x1 - 57)) $((y0 + 22)) click 1
wait_for_pages "$before"
typed plus /nowhere/plus.jex fresh return

before=$(pages)
wait_for_rest
choose 1
wait_for_pages "$before"
typed new_tab /nowhere/new_tab.jex fresh return

before=$(pages)
wait_for_rest
choose 2
wait_for_pages "$before"
first=$win
win=$(other_window)
typed new_window /nowhere/new_window.jex fresh return
[ -n "$win" ] && /usr/bin/python3 "$here/close_window.py" "$win"
win=$first

# "Settings..." opens the settings in a tab of their own; their "Open the login page" (240, 284,
# 160 x 28).
open_settings
before=$(pages)
wait_for_rest
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 320)) $((y0 + 298)) click 1
wait_for_pages "$before"
typed settings /nowhere/settings.jex fresh return

# GOOD opens, and its script gives the tab back to a fresh page.
before=$(pages)
ran=$(lines_with "good ran")
wait_for_rest
xdotool windowfocus "$win"
xdotool key ctrl+a BackSpace
xdotool type --delay 2 -- "$good"
xdotool key Return
echo "good_ran $(more_lines_with "good ran" "$ran")"
wait_for_pages "$before"
wait_for_one_page
typed good_page /nowhere/good_page.jex fresh return

# The list's first row (20, 174, ...) offers GOOD, which is gone now: a click on it fails.
rm -f "${good/#\~/$HOME}"
count=$(lines_with 'login page: Could not open [^ ]*/apps/good\.jex:')
wait_for_rest
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 1
echo "list_failed $(more_lines_with 'login page: Could not open [^ ]*/apps/good\.jex:' "$count")"
typed list_click /nowhere/list_click.jex over return

# Started again where the start page cannot be opened: the login page takes its tab, its field
# holding that address, which what is typed replaces.
restart_where_the_start_page_fails "$settings"
echo "fallback_message $(more_lines_with 'login page: Start page: Could not open /nowhere/failed_start\.jex:' 0)"
typed fallback /nowhere/fallback.jex fresh return
