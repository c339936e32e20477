#!/usr/bin/env bash
# Runs the launcher, with the options given after the output folder, on a script whose form
# shows a green mark and which then opens a box (an error's, or its own), on the current X
# display, and reports one "key value" line each: the window, the green mark, the box's place on
# the screen (or "none"), the box of its icon's red and the count of its text's dark pixels
# inside it, and the exit status once the box and then, while the program still runs, the
# window have been closed as a person closes them. Every wait is bounded.
#   box_walk.sh PROGRAM SCRIPT OUT_DIR [OPTION...]
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"
launcher_options=("${@:4}")

start_with_mark "$program" "$script" "$out/form.xwd" || exit 0
eval "$(geometry_of "$win")"
echo "main $X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))"

if ! find_box; then
  echo "box none"
  exit 0
fi
echo "box $bx0 $by0 $bx1 $by1"
echo "text $(wait_for_box_text 0)"
echo "icon $(echo "below 200 30 30 $by0 60 $bx0 $bx1 $by1" | /usr/bin/python3 "$here/xwd_probe.py" "$out/box.xwd")"

/usr/bin/python3 "$here/close_window.py" "$box"
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$box" || break
  sleep 0.1
done
echo "boxopen $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -cx "$box")"
kill -0 "$pid" 2>/dev/null && /usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
