#!/usr/bin/env bash
# Runs the launcher on the calculator script on the current X display and reports, one
# "key value" line each: the window, the green mark, the popup's window and its geometry, the
# box of its white pixels and the colours of its column x = 30 (the popup's
# coordinates), and the box of red pixels after Return was pressed
# in the popup. Every wait is bounded.
#   calculator_popup.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/before.xwd" || exit 0

popup=$(wait_for_named_window "Calculator popup")
echo "popup ${popup:-none}"
[ -n "$popup" ] || exit 0
eval "$(xdotool getwindowgeometry --shell "$popup")"
echo "geometry $X $Y $WIDTH $HEIGHT"
# Let the popup draw its first frame, then find its white display line in a dump of the popup
# alone (its own coordinates).
sleep 0.3
xwd -id "$popup" -silent > "$out/popup.xwd"
echo "white $(probe "$out/popup.xwd" "255 255 255")"
echo "column $(echo "column 30 0 299" | /usr/bin/python3 "$here/xwd_probe.py" "$out/popup.xwd")"

# No window manager gives the popup the keyboard focus: without it no key reaches it.
xdotool windowfocus "$popup"
xdotool key Return
echo "red $(wait_for_box "$out/after.xwd" "255 0 0")"
echo "mark $x0 $y0"
