#!/usr/bin/env bash
# Two login pages of one runtime on the current X display, started without an address in the
# home folder: the first tab's page opens the address of a script whose server accepts the
# request and never answers; the main menu's "New Tab" gives a second page, which opens GOOD (a
# script that prints "good" and logs back in to the login page); the first tab's Cancel then
# brings its page back. Reports one "key value" line each: what the first tab says while it
# waits, the first tab's page back, its list (the dark pixels of the first and second rows),
# what its first row opens (the good script, "good" printed again, or the silent address, asked
# for again), the same after a restart, and the exit statuses. Every wait is bounded.
#   login_two_pages.sh PROGRAM OUT_DIR GOOD
set -u
program=$1 out=$2 good=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

goods() { grep -ac 'DbgL .* good$' "$out/run.log"; }
# Waits until "good" was printed $1 times; prints "ran" or "stuck".
wait_for_goods() {
  for _ in $(seq 1 100); do
    [ "$(goods)" -ge "$1" ] && { echo ran; return; }
    sleep 0.1
  done
  echo stuck
}
# The list's rows (20, 174, ...): "$1_rows FIRST SECOND", the dark pixels of each row's text.
rows() {
  dump_screen "$out/$1.xwd"
  echo "$1_rows $(dark "$out/$1.xwd" 24 176 616 192) $(dark "$out/$1.xwd" 24 195 616 211)"
}
# A click on the list's first row once the launcher rests; prints what it opened: "good" once
# the good script ran a $1-th time, "silent" once the silent server was asked again, or "none".
open_first_row() {
  wait_for_rest
  xdotool windowfocus "$win"
  xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 1
  for _ in $(seq 1 100); do
    [ "$(goods)" -ge "$1" ] && { echo good; return; }
    [ "$(grep -cxF "request /silent.jex" "$out/silent.log")" -ge 2 ] && { echo silent; return; }
    sleep 0.1
  done
  echo none
}

login_page_on_silent_server "$program"

open_silent_address /silent.jex

# New Tab: a second login page beside the first, which opens the good script.
choose_main_menu_item 1 | sed 's/^menu/menu_for_tab/'
echo "second_page $(wait_for_box "$out/second.xwd" "$page_band")"
open_typed "$good"
echo "second_opened $(wait_for_goods 1)"

click_tab 1
wait_for_opening "$out/before_cancel.xwd" > /dev/null
click_cancel
echo "back $(wait_for_box "$out/back.xwd" "$page_band")"
echo "connection_closed $(server_saw "closed /silent.jex")"
rows first
echo "first_opens $(open_first_row 2)"
close_window "$win"
wait_for_end exit

# Started again, the list offers what opened, and only that.
start_login_page "$program" "$out/again.xwd" again_band || exit 0
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
window_geometry
rows again
# The run's log begins anew.
echo "again_opens $(open_first_row 1)"
close_window "$win"
wait_for_end again_exit
