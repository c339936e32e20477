#!/usr/bin/env bash
# Starts the launcher without an address on the current X display and types into the login
# page the address of a script whose server accepts the request and never answers, one "key
# value" line each: the tab says what it opens; its Cancel brings the login page back, saying
# why in red, with the list as it was; typed again, the address waits once more, and the
# window's close box ends the program while it waits, the server seeing the connection closed.
# Started again, the list does not offer it; a third address typed, the tab's close box ends the
# program while it waits, and started once more the list does not offer that one either. The
# first run's log is kept as cancel_run.log. Every wait is bounded.
#   slow_login_page.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

login_page_on_silent_server "$program"

open_silent_address /typed.jex

click_cancel
echo "back $(wait_for_box "$out/back.xwd" "$page_band")"
echo "message $(wait_for_red "$out/message.xwd" $((y0 + 118)) $((x0 + 16)) $((x0 + 624)) $((y0 + 144)))"
echo "connection_closed $(server_saw "closed /typed.jex")"
# The list's first row (20, 174, ...): what did not open is not offered.
dump_screen "$out/list.xwd"
echo "first_row_dark $(dark "$out/list.xwd" 24 176 616 194)"

open_typed "http://127.0.0.1:$port/again.jex"
echo "asked_again $(server_saw "request /again.jex")"
echo "opening_again $(wait_for_opening "$out/again.xwd")"
close_window "$win"
wait_for_end exit
echo "closed_again $(server_saw "closed /again.jex")"
cp "$out/run.log" "$out/cancel_run.log"

# The list's first row after a restart: dark pixels of an entry, 0 when the list is empty.
first_row_after_restart() {
  start_login_page "$program" "$out/$1.xwd" "$1_band" || return 0
  trap 'kill "$pid" "$server" 2>/dev/null' EXIT
  window_geometry
  echo "$1_row_dark $(dark "$out/$1.xwd" 24 176 616 194)"
}

first_row_after_restart window_closed
[ -n "$win" ] || exit 0
open_typed "http://127.0.0.1:$port/third.jex"
echo "asked_third $(server_saw "request /third.jex")"
echo "opening_third $(wait_for_opening "$out/third.xwd")"
# The close box of the one tab, at the right end of its title.
xdotool windowfocus "$win"
xdotool mousemove $((wx + 100)) $((wy + 15)) click 1
wait_for_end tab_closed_exit
first_row_after_restart tab_closed
[ -n "$win" ] || exit 0
close_window "$win"
wait_for_end last_exit
