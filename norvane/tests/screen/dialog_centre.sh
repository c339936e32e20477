#!/usr/bin/env bash
# Runs the launcher on a script that shows a dialog, on the current X display, and reports
# one "key value" line each: the main window's geometry "x y width height" as the X server
# has it, and the box of the blue pixels the dialog shows. Without a window manager nothing
# keeps the dialog above its owner, so the main window is unmapped once its geometry is
# read. Every wait is bounded.
#   dialog_centre.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_program "$program" "$script"
trap 'kill "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
wins=""
for _ in $(seq 1 50); do
  wins=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
  [ "$(echo "$wins" | wc -w)" -ge 2 ] && break
  sleep 0.1
done
# The main window is the larger of the two.
main="" dialog="" largest=0
for w in $wins; do
  eval "$(geometry_of "$w")"
  if [ $((WIDTH * HEIGHT)) -gt "$largest" ]; then
    [ -n "$main" ] && dialog=${main%% *}
    largest=$((WIDTH * HEIGHT)) main="$w $X $Y $WIDTH $HEIGHT"
  else
    dialog=$w
  fi
done
echo "main ${main#* }"
[ -n "$dialog" ] && xdotool windowunmap "${main%% *}"
echo "blue $(wait_for_box "$out/shown.xwd" "0 0 255")"
