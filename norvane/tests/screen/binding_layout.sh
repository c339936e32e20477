#!/usr/bin/env bash
# Runs the launcher on a script whose label's height binding fails once its window is made
# small (binding_layout.jex), makes the window small as a person does, and reports one "key
# value" line each: the window, the error box's window and its box, the dark pixels of the box's
# button row once its text is drawn (its OK alone, or OK and Show Details...), how many times
# the log reported the error and how many of its lines name the binding's place in the script,
# how many ticks the script's timer said after the box came (its handlers ended with the
# error), and the exit status once the box and the window have been closed. Every wait is
# bounded.
#   binding_layout.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
xdotool windowsize "$win" 200 150
find_box
echo "errorwindow ${box:-none}"
[ -n "$box" ] || exit 0
echo "errorbox $bx0 $by0 $bx1 $by1"
wait_for_box_text 50 > /dev/null
echo "buttons $(dark_on_screen "$bx0" $((by1 - 40)) "$bx1" $((by1 - 4)))"
ticks=$(grep -c "tick" "$out/run.log")
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$box" || break
  sleep 0.1
done
# Ten of the timer's periods.
sleep 3
echo "ticksafter $(($(grep -c "tick" "$out/run.log") - ticks))"
echo "reported $(grep -c "unhandled exception\[" "$out/run.log")"
echo "place $(grep -c "binding_layout.jex \[" "$out/run.log")"
/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
