#!/usr/bin/env bash
# Runs the launcher on a script that shows a text box on the current X display, clicks into
# it, types, then selects all, and reports one "key value" line each: the window, the green
# mark, the box of the red text (looked for below the mark: the tab's close button above it is
# red too), the colour of the selection above its first letter once it is selected and the box
# of that colour. Every wait is bounded.
#   text_box.sh PROGRAM SCRIPT OUT_DIR DX DY
set -u
program=$1 script=$2 out=$3 dx=$4 dy=$5
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
# No window manager gives the window the keyboard focus: without it no widget gets the focus.
xdotool windowfocus "$win"
xdotool mousemove $((x0 + dx)) $((y0 + dy)) click 1
xdotool type --delay 20 "HHHHH"
typed=none
for _ in $(seq 1 50); do
  dump_screen "$out/typed.xwd"
  typed=$(echo "below 255 0 0 $y0 100" | /usr/bin/python3 "$here/xwd_probe.py" "$out/typed.xwd")
  [ "$typed" != none ] && break
  sleep 0.1
done
echo "typed $typed"
[ "$typed" != none ] || exit 0
xdotool key ctrl+a
read -r tx0 ty0 _ _ <<< "$typed"
# The selection shows once the red text is gone (selected text is drawn in another colour).
for _ in $(seq 1 50); do
  dump_screen "$out/selected.xwd"
  [ "$(echo "below 255 0 0 $y0 60" | /usr/bin/python3 "$here/xwd_probe.py" "$out/selected.xwd")" = none ] && break
  sleep 0.1
done
# The selection's background just above the first letter.
colour=$(echo "pixel $((tx0 + 1)) $((ty0 - 1))" | /usr/bin/python3 "$here/xwd_probe.py" "$out/selected.xwd")
echo "highlight $colour"
echo "selection $(probe "$out/selected.xwd" "$colour")"
