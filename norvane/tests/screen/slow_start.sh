#!/usr/bin/env bash
# Starts the launcher on a script whose server accepts the request and never answers, on the
# current X display, and walks what a user does meanwhile, one "key value" line each: the tab
# says what it opens; the main menu opens and its "New Tab" shows the login page beside it; the
# first tab can be picked again and still says so; "New Window" opens a second window, whose
# close box closes it; the first tab's Cancel takes it away, the login page stays and the server
# sees the connection closed; the window's close box then ends the program, whose exit status
# says the start failed. Every wait is bounded.
#   slow_start.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

serve_silently
start_on_silent_server "$program" /app.jex

choose_main_menu_item 1 | sed 's/^menu/menu_for_tab/'
echo "new_tab $(wait_for_box "$out/new_tab.xwd" "$page_band")"

click_tab 1
echo "first_again $(wait_for_opening "$out/first_again.xwd")"

choose_main_menu_item 2 | sed 's/^menu/menu_for_window/'
echo "new_window $(wait_for_windows 2)"
other=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | head -1)
[ -n "$other" ] && close_window "$other"
echo "new_window_closed $(wait_for_windows 1)"

click_tab 1
wait_for_opening "$out/before_cancel.xwd" > /dev/null
click_cancel
echo "cancelled $(wait_for_no_opening "$out/cancelled.xwd")"
echo "connection_closed $(server_saw "closed /app.jex")"
echo "login_left $(wait_for_box "$out/login_left.xwd" "$page_band")"
echo "alive $(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"

close_window "$win"
wait_for_end exit
