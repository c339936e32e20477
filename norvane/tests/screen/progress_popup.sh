#!/usr/bin/env bash
# Runs the launcher on progress_popup.jex, opened modal or not, with or without a window
# manager, and reports one "key value" line each: the window, the green mark, whether the
# collector has run with the pop-up open, the pop-up's window and box on the screen, the dark
# (text) pixels shown in that box, the box of its bar's red, and after Cancel is clicked there,
# whether the collector took the pop-up and the dark pixels left in its box. Every wait is
# bounded.
#   progress_popup.sh PROGRAM SCRIPT OUT_DIR MODAL WM   (MODAL true or false; WM openbox or none)
set -u
program=$1 script=$2 out=$3 modal=$4 wm=$5
here=$(dirname "$0")
. "$here/screen_lib.sh"

if [ "$wm" = openbox ]; then
  openbox > /dev/null 2>&1 &
  manager=$!
  trap 'kill "$manager" 2>/dev/null' EXIT
  # The manager owns the screen once it has set its check window on the root.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
sed "s/MODAL/$modal/" "$script" > "$out/popup.jex"
start_with_mark "$program" "$out/popup.jex" "$out/mark.xwd" || exit 0
[ "$wm" = openbox ] && trap 'kill "$pid" "$manager" 2>/dev/null' EXIT
echo "collected $(seen_in "$out/run.log" "popups 1$")"
find_box || { echo "popup none"; exit 0; }
# Where the pop-up's own window lies on the screen: under a window manager, whose frame holds it,
# xdotool's geometry is off by the frame's title bar.
bx0=$(xwininfo -id "$box" | sed -n 's/.*Absolute upper-left X: *//p')
by0=$(xwininfo -id "$box" | sed -n 's/.*Absolute upper-left Y: *//p')
bx1=$((bx0 + WIDTH - 1)) by1=$((by0 + HEIGHT - 1))
echo "popup $box"
echo "box $bx0 $by0 $bx1 $by1"
# Its message and its button's caption, drawn on the screen over the launcher's window.
echo "text $(wait_for_box_text 20)"
echo "bar $(wait_for_box "$out/bar.xwd" "255 0 0")"
# Cancel sits at the pop-up's lower right corner.
xdotool mousemove $((bx1 - 37)) $((by1 - 23)) click 1
echo "gone $(seen_in "$out/run.log" "popups 0$")"
left=0
for _ in $(seq 1 50); do
  left=$(wait_for_box_text -1)
  [ "$left" -eq 0 ] && break
  sleep 0.1
done
echo "after $left"
