#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, with the user's start page
# on a server that accepts the request and never answers, one "key value" line each: a window
# shows, its tab saying what it opens; its Cancel gives way to the login page, which says why in
# red, and the server sees the connection closed; the window's close box then ends the program.
# Every wait is bounded.
#   slow_start_page.sh PROGRAM OUT_DIR USER_SETTINGS_FILE
set -u
program=$1 out=$2 settings=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

serve_silently
set_start_page "$settings" /start.jex

start_program "$program" ""
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
window_geometry
echo "asked $(server_saw "request /start.jex")"
echo "opening $(wait_for_opening "$out/opening.xwd")"

click_cancel
found=$(wait_for_box "$out/login.xwd" "$page_band")
echo "band $found"
[ "$found" != none ] || exit 0
read -r x0 y0 x1 y1 <<< "$found"
echo "message $(wait_for_red "$out/message.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 144)))"
echo "connection_closed $(server_saw "closed /start.jex")"
echo "alive $(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"

close_window "$win"
wait_for_end exit
