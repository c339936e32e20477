#!/usr/bin/env bash
# Walks the login page's list of addresses opened before with the keyboard and the mouse, on
# the current X display, started without an address in the home folder. FIRST and SECOND
# (scripts that print "good NAME" and log back in to the login page) are opened by typing, so
# the list holds SECOND above FIRST. Then: a right click on the first row and Escape for its
# menu, Escape and Down move the selection to the second row; "Remove from the list" on it
# takes it away; Down selects the one row left and Return opens it; a click on the row opens it
# again. Moving and removing open nothing. Reports one "key value" line each: "moved" and
# "removed" (the selection and the list as the screen shows them, and how many scripts ran by
# then), "returned" and "clicked" (whether the script ran), and "runs", the scripts that ran in
# order. Every wait is bounded.
#   login_list.sh PROGRAM OUT_DIR FIRST SECOND
set -u
program=$1 out=$2 first=$3 second=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0

goods() { grep -ac 'DbgL .* good [A-Z]*$' "$out/run.log"; }
actors() {
  echo $(($(grep -ac 'ActorContext : bootup start' "$out/run.log") - $(grep -ac 'ActorContext : shutdown OK' "$out/run.log")))
}
# Waits until $1 scripts ran and the fresh page alone runs; prints "ran" or "stuck".
wait_for_runs() {
  for _ in $(seq 1 100); do
    [ "$(goods)" -ge "$1" ] && [ "$(actors)" = 1 ] && { echo ran; return; }
    sleep 0.1
  done
  echo stuck
}
# The colour in the list's empty right part of row 1 (176 to 192) or row 2 (194 to 210).
row_colour() { echo "pixel $((x0 + 700)) $((y0 + 168 + 17 * $2))" | /usr/bin/python3 "$here/xwd_probe.py" "$1"; }
# Dark pixels of a row's text (row 1 from 176, row 2 from 195).
row_text() {
  local top=$((176 + 19 * ($2 - 1)))
  echo "dark $((x0 + 24)) $((y0 + top)) $((x0 + 600)) $((y0 + top + 15))" | /usr/bin/python3 "$here/xwd_probe.py" "$1"
}
# Dumps the screen into $1 until row $2 shows the selection (not white), five seconds at most.
wait_for_selected() {
  for _ in $(seq 1 50); do
    dump_screen "$1"
    [ "$(row_colour "$1" "$2")" != "255 255 255" ] && return
    sleep 0.1
  done
}
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# Waits until a window more than $1 shows (the row's menu), five seconds at most.
wait_for_menu() {
  for _ in $(seq 1 50); do
    [ "$(windows)" -gt "$1" ] && return
    sleep 0.1
  done
}

open_typed "$first"
[ "$(wait_for_runs 1)" = ran ] || { echo "runs stuck"; exit 0; }
open_typed "$second"
[ "$(wait_for_runs 2)" = ran ] || { echo "runs stuck"; exit 0; }

# The first row's menu, closed with Escape: the list has the keyboard, its first row selected.
before=$(windows)
xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 3
wait_for_menu "$before"
xdotool key Escape
wait_for_selected "$out/menu.xwd" 1
xdotool key Escape Down
wait_for_selected "$out/moved.xwd" 2
echo "moved $(row_colour "$out/moved.xwd" 1 | tr ' ' .) $(row_colour "$out/moved.xwd" 2 | tr ' ' .) $(goods) $(actors)"

# "Remove from the list" on the second row.
before=$(windows)
xdotool mousemove $((x0 + 120)) $((y0 + 203)) click 3
wait_for_menu "$before"
xdotool key Down Return
left=""
for _ in $(seq 1 50); do
  dump_screen "$out/removed.xwd"
  left=$(row_text "$out/removed.xwd" 2)
  [ "$left" = 0 ] && break
  sleep 0.1
done
echo "removed $(row_text "$out/removed.xwd" 1) $left $(goods) $(actors)"

xdotool key Down
wait_for_selected "$out/down.xwd" 1
xdotool key Return
echo "returned $(wait_for_runs 3)"

xdotool windowfocus "$win"
xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 1
echo "clicked $(wait_for_runs 4)"
echo "runs $(grep -ao 'DbgL .* good [A-Z]*$' "$out/run.log" | sed 's/.* good //' | tr '\n' ' ')"
