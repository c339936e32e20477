#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, with the user's start page
# on a server that accepts the request and never answers, and opens the start page again the
# ways a user does: the main menu's "New Tab", the login page's own "+" and the main menu's
# "New Window". Each time the new tab says what it opens, and its Cancel gives way to the login
# page in that tab, saying why in red, with no error box. Then the windows' close boxes end the
# program. One "key value" line each: for every road the server's request, the tab's line, the
# login pages loaded and the program's windows after the Cancel, and the message's red; at the
# end the exit status. Every wait is bounded.
#   slow_start_page_again.sh PROGRAM OUT_DIR USER_SETTINGS_FILE
set -u
program=$1 out=$2 settings=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

serve_silently
set_start_page "$settings" /start.jex

pages() { grep -ac 'Load from file - [^ ]*/login\.jex$' "$out/run.log"; }
# Waits five seconds at most until $1 login pages ran; prints how many did and how many
# windows show then.
wait_for_pages() {
  for _ in $(seq 1 50); do
    [ "$(pages)" -ge "$1" ] && break
    sleep 0.1
  done
  echo "$(pages) $(windows)"
}
# The tab's line, its Cancel, and what the tab shows then; $1 names the road, $2 counts the
# start page's openings so far.
cancel_road() {
  echo "$1_asked $(server_saw_times "request /start.jex" "$2")"
  echo "$1_opening $(wait_for_opening "$out/$1_opening.xwd")"
  click_cancel
  echo "$1_pages $(wait_for_pages "$2")"
  local found
  found=$(wait_for_box "$out/$1_login.xwd" "$page_band")
  if [ "$found" = none ]; then
    echo "$1_message none"
    return
  fi
  read -r x0 y0 x1 y1 <<< "$found"
  echo "$1_message $(wait_for_red "$out/$1_message.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 144)))"
}

start_program "$program" ""
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
window_geometry
cancel_road start 1

choose_main_menu_item 1 | sed 's/^menu/menu_for_new_tab/'
cancel_road new_tab 2

# The login page's "+" (28 x 28, 72 from its band's right end).
xdotool windowfocus "$win"
xdotool mousemove $((x1 - 57)) $((y0 + 22)) click 1
cancel_road plus 3

choose_main_menu_item 2 | sed 's/^menu/menu_for_new_window/'
other=$(other_window)
echo "new_window ${other:-none}"
[ -n "$other" ] || exit 0
first=$win
win=$other
window_geometry
cancel_road new_window 4

close_window "$other"
echo "closed_new_window $(wait_for_windows 1)"
win=$first
close_window "$win"
wait_for_end exit
