#!/usr/bin/env bash
# Runs the launcher on a script on the current X display, clicks at an offset from the corner
# of the green pixels the script shows and reports what the screen shows, one "key value" line
# each: the window, the green box, the box of red pixels before the click and after it. Every
# wait is bounded.
#   focus_highlight.sh PROGRAM SCRIPT OUT_DIR DX DY
set -u
program=$1 script=$2 out=$3 dx=$4 dy=$5
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/before.xwd" || exit 0
echo "before $(probe "$out/before.xwd" "255 0 0")"

# The window took the keyboard when it showed, also where no window manager runs.
xdotool mousemove $((x0 + dx)) $((y0 + dy)) click 1
echo "after $(wait_for_box "$out/after.xwd" "255 0 0")"
