#!/usr/bin/env bash
# Runs the launcher on a script on the current X display and reports what the screen shows,
# one "key value" line each: the window, the box of red pixels, the box of green pixels after
# a click at an offset from the red box's corner, and the exit status after the window is
# asked to close. Every wait is bounded.
#   first_window.sh PROGRAM SCRIPT OUT_DIR DX DY
set -u
program=$1 script=$2 out=$3 dx=$4 dy=$5
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_program "$program" "$script"
finish() { kill "$pid" 2>/dev/null; exit 0; }
[ -n "$win" ] || finish

# The first frame: wait until the label is drawn.
red=$(wait_for_box "$out/before.xwd" "255 0 0")
echo "red $red"
[ "$red" != none ] || finish

read -r x0 y0 _ _ <<< "$red"
xdotool mousemove $((x0 + dx)) $((y0 + dy)) click 1
echo "green $(wait_for_box "$out/after.xwd" "0 255 0")"

/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
