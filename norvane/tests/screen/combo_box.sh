#!/usr/bin/env bash
# Runs the launcher on a script that shows a list-only combo box on the current X display and
# reports one "key value" line each: the window, the green mark, the colours down one column
# of the closed box (right of its text, left of its arrow), and, once a click opened the list,
# the box of the list's light rows below the box
# once it stays put. Every wait is bounded.
#   combo_box.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
closed="$out/closed.xwd"
dump_screen "$closed"
echo "face $(echo "column $((x0 + 120)) $((y0 + 40)) $((y0 + 67))" | /usr/bin/python3 "$here/xwd_probe.py" "$closed")"
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 90)) $((y0 + 54)) click 1
# The list is placed once it is shown: its white rows count once two dumps agree.
list=none previous=none
for _ in $(seq 1 50); do
  dump_screen "$out/open.xwd"
  # Only inside the blue form: the window around it is light too.
  list=$(echo "below 255 255 255 $((y0 + 72)) 40 $x0 $((x0 + 319)) $((y0 + 199))" |
         /usr/bin/python3 "$here/xwd_probe.py" "$out/open.xwd")
  [ "$list" != none ] && [ "$list" = "$previous" ] && break
  previous=$list
  sleep 0.1
done
echo "list $list"
