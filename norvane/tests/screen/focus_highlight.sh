#!/usr/bin/env bash
# Runs the launcher on a script on the current X display, clicks at an offset from the corner
# of the green pixels the script shows and reports what the screen shows, one "key value" line
# each: the window, the green box, the box of red pixels before the click and after it. Every
# wait is bounded.
#   focus_highlight.sh PROGRAM SCRIPT OUT_DIR DX DY
set -u
program=$1 script=$2 out=$3 dx=$4 dy=$5
here=$(dirname "$0")
probe() { echo "box $2" | /usr/bin/python3 "$here/xwd_probe.py" "$1"; }

QT_QPA_PLATFORM=xcb "$program" "$script" > "$out/run.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT

win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
echo "window ${win:-none}"
[ -n "$win" ] || exit 0
green=none
for _ in $(seq 1 50); do
  xwd -root -silent > "$out/before.xwd"
  green=$(probe "$out/before.xwd" "0 255 0")
  [ "$green" != none ] && break
  sleep 0.1
done
echo "green $green"
[ "$green" != none ] || exit 0
echo "before $(probe "$out/before.xwd" "255 0 0")"

# No window manager gives the window the keyboard focus: without it no widget gets the focus.
xdotool windowfocus "$win"
read -r x0 y0 _ _ <<< "$green"
xdotool mousemove $((x0 + dx)) $((y0 + dy)) click 1
found=none
for _ in $(seq 1 50); do
  xwd -root -silent > "$out/after.xwd"
  found=$(probe "$out/after.xwd" "255 0 0")
  [ "$found" != none ] && break
  sleep 0.1
done
echo "after $found"
