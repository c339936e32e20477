#!/usr/bin/env bash
# Starts the launcher on a script whose server accepts the request and never answers, on the
# current X display, and quits from the main menu's "Exit" while the tab says what it opens, one
# "key value" line each: the tab's line, the menu, the program's exit status and the connection
# the server sees closed. Then once more, closing the tab by its close box instead. Every wait
# is bounded.
#   slow_quit.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

serve_silently
start_program "$program" "http://127.0.0.1:$port/app.jex"
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
window_geometry
echo "opening $(wait_for_opening "$out/opening.xwd")"
# New Tab, New Window, Settings..., About, Exit.
choose_main_menu_item 5
wait_for_end exit
echo "connection_closed $(server_saw "closed /app.jex")"

start_program "$program" "http://127.0.0.1:$port/other.jex"
[ -n "$win" ] || exit 0
window_geometry
echo "opening_other $(wait_for_opening "$out/other.xwd")"
# The close box of the one tab, at the right end of its title.
xdotool windowfocus "$win"
xdotool mousemove $((wx + 100)) $((wy + 15)) click 1
wait_for_end tab_closed_exit
echo "tab_connection_closed $(server_saw "closed /other.jex")"
