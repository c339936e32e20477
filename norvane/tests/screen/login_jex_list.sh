#!/usr/bin/env bash
# Types into the login page, on the current X display, a jex:// address of a script on the
# server at 127.0.0.1:PORT, whose store already lists the same script's http:// address; the
# script prints "good jex" and logs back in to the login page. Reports one "key value" line
# each: the box of the list's first row's text before ("old_row"), and after, of its first two
# rows ("jex_row", "http_row": the jex address listed as typed, above the http one listed
# before); whether a click on the first row ran the script again ("again"); the exit status once
# the window is closed. Every wait is bounded.
#   login_jex_list.sh PROGRAM OUT_DIR PORT
set -u
program=$1 out=$2 port=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/login_lib.sh"
. "$here/opening_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0
window_geometry
# Prints "yes" once the script has printed "good jex" $1 times, "no" after ten seconds.
ran_times() {
  for _ in $(seq 1 100); do
    [ "$(grep -caE 'DbgL .* good jex$' "$out/run.log")" -ge "$1" ] && { echo yes; return; }
    sleep 0.1
  done
  echo no
}
wait_for_rest
dump_screen "$out/old.xwd"
echo "old_row $(row_box "$out/old.xwd" 1)"

open_typed "jex://127.0.0.1:$port/a.jex"
echo "ran $(ran_times 1)"
# The page back in the tab with two rows in its list.
for _ in $(seq 1 100); do
  dump_screen "$out/back.xwd"
  [ "$(row_box "$out/back.xwd" 2)" != none ] && break
  sleep 0.1
done
wait_for_rest
dump_screen "$out/back.xwd"
echo "jex_row $(row_box "$out/back.xwd" 1)"
echo "http_row $(row_box "$out/back.xwd" 2)"

xdotool windowfocus "$win"
xdotool mousemove $((x0 + 60)) $((y0 + 185)) click 1
echo "again $(ran_times 2)"
wait_for_rest
close_window "$win"
wait_for_end exit
