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
eval "$(geometry_of "$popup")"
echo "geometry $X $Y $WIDTH $HEIGHT"
# Its white display line, in a dump of the popup alone (its own coordinates), once the popup
# has drawn it across nearly its whole width: a loaded machine draws the first frame late.
white=none
for _ in $(seq 1 100); do
  xwd -id "$popup" -silent > "$out/popup.xwd"
  white=$(probe "$out/popup.xwd" "255 255 255")
  [ "$white" != none ] && [ $(( $(echo "$white" | cut -d' ' -f3) - $(echo "$white" | cut -d' ' -f1) )) -gt 250 ] && break
  sleep 0.1
done
echo "white $white"
echo "column $(echo "column 30 0 299" | /usr/bin/python3 "$here/xwd_probe.py" "$out/popup.xwd")"

# No window manager gives the popup the keyboard focus: without it no key reaches it. A loaded
# machine may take the focus or the key before the popup is ready for them, so while the popup
# is still there the key is pressed again (three times at most).
red=none
for _ in 1 2 3; do
  xdotool windowfocus "$popup" 2>/dev/null
  xdotool key Return
  red=$(wait_for_box "$out/after.xwd" "255 0 0")
  [ "$red" != none ] && break
  if [ -z "$(xdotool search --onlyvisible --name "Calculator popup" 2>/dev/null | head -1)" ]; then
    # The key arrived; the form may still be repainting.
    red=$(wait_for_box "$out/after.xwd" "255 0 0")
    break
  fi
done
echo "red $red"
echo "mark $x0 $y0"
