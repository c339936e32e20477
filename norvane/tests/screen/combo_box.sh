#!/usr/bin/env bash
# Runs the launcher on a script that shows a list-only combo box on the current X display and
# reports one "key value" line each: the window, the green mark, the colours down one column
# of the closed box (right of its text, left of its arrow), and, once a click opened the list,
# the box of the list's white rows. Every wait is bounded.
#   combo_box.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
closed="$out/closed.xwd"
xwd -root -silent > "$closed"
echo "face $(echo "column $((x0 + 150)) $((y0 + 40)) $((y0 + 67))" | /usr/bin/python3 "$here/xwd_probe.py" "$closed")"
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 120)) $((y0 + 54)) click 1
echo "list $(wait_for_box "$out/open.xwd" "255 255 255")"
