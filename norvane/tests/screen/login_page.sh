#!/usr/bin/env bash
# Starts the launcher without an address on the current X display and reports what the login
# page shows and does, one "key value" line each: the page's band (the form's top edge, from
# which the rest is found), the window's width, the colours of the address field and the dark
# pixels of the Open button's caption, the message that Return on the empty field shows, the
# exit of the run that typing the script's path and Return starts; then, started again, the
# dark pixels of the first row of the addresses opened before and the exit of the run that a
# click on it starts. Every wait is bounded.
#   login_page.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" first_band || exit 0
shot=$out/first.xwd
eval "$(geometry_of "$win")"
echo "window_width $WIDTH"
# The field (20, 86, 420 x 28): white inside, its border around; the Open button (448, 86, 80 x 28).
echo "field_inside $(echo "pixel $((x0 + 230)) $((y0 + 100))" | /usr/bin/python3 "$here/xwd_probe.py" "$shot")"
echo "field_column $(echo "column $((x0 + 230)) $((y0 + 82)) $((y0 + 118))" | /usr/bin/python3 "$here/xwd_probe.py" "$shot")"
# Right of the caret, which the field shows as it has the keyboard: nothing typed.
echo "field_dark $(dark "$shot" 26 88 438 112)"
echo "open_dark $(dark "$shot" 452 90 524 110)"

xdotool mousemove $((x0 + 230)) $((y0 + 100)) click 1
xdotool key Return
# The message line (20, 120, 600 x 22) in its red.
echo "message $(wait_for_red "$out/message.xwd" $((y0 + 118)) $((x0 + 16)) $((x0 + 624)) $((y0 + 144)))"

xdotool type --delay 10 "$script"
xdotool key Return
wait_for_end first_exit
cp "$out/run.log" "$out/first.log"
echo "first_hello $(grep -c 'Hello, world!' "$out/first.log")"

start_login_page "$program" "$out/second.xwd" second_band || exit 0
# The first row of the list (20, 174, 600 x 246) shows the address opened before.
echo "offered_dark $(dark "$out/second.xwd" 24 176 616 194)"
xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 1
wait_for_end second_exit
