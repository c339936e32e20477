#!/usr/bin/env bash
# The login page's list of addresses opened before, on the current X display, started without
# an address, whose store holds two file URLs, percent-encoded as stored: ODD (a name with a
# blank and characters beyond ASCII) above TWIN (the same name in ASCII letters). Reports one
# "key value" line each: the box of each row's text (as a person types the address it is about
# as wide as its twin; percent-encoded it would be far wider), and whether a click on the first
# row opened ODD (a script that prints "good odd"). Every wait is bounded.
#   login_shown_list.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/login_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0
wait_for_rest
dump_screen "$out/list.xwd"
echo "odd_row $(row_box "$out/list.xwd" 1)"
echo "twin_row $(row_box "$out/list.xwd" 2)"

xdotool windowfocus "$win"
xdotool mousemove $((x0 + 60)) $((y0 + 185)) click 1
echo "odd_opened $(seen_in "$out/run.log" 'DbgL .* good odd$')"
