#!/usr/bin/env bash
# Runs the launcher on a script on the current X display and reports, one "key value" line
# each, the window, the green mark and the boxes of a list of colours; with a drag given, the
# boxes again after dragging with the left button from one offset to another of the mark's
# corner. Every wait is bounded.
#   colour_boxes.sh PROGRAM SCRIPT OUT_DIR COLOURS [FROM_DX FROM_DY TO_DX TO_DY]
# COLOURS is a comma-separated list of "R G B".
set -u
program=$1 script=$2 out=$3 colours=$4
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/shown.xwd" || exit 0

report() {
  local dump=$1 prefix=$2 n=0
  IFS=, read -r -a list <<< "$colours"
  for colour in "${list[@]}"; do
    echo "$prefix$n $(probe "$dump" "$colour")"
    n=$((n + 1))
  done
}

# Once the mark shows, a later dump holds the whole first frame.
dump_screen "$out/shown.xwd"
report "$out/shown.xwd" before

if [ $# -ge 8 ]; then
  xdotool windowfocus "$win"
  xdotool mousemove $((x0 + $5)) $((y0 + $6)) mousedown 1
  xdotool mousemove $((x0 + ($5 + $7) / 2)) $((y0 + $8))
  xdotool mousemove $((x0 + $7)) $((y0 + $8)) mouseup 1
  # The first colour's box moves once the drag has been drawn (five seconds at most).
  first=${colours%%,*}
  shown=$(probe "$out/shown.xwd" "$first")
  for _ in $(seq 1 50); do
    dump_screen "$out/after.xwd"
    [ "$(probe "$out/after.xwd" "$first")" != "$shown" ] && break
    sleep 0.1
  done
  report "$out/after.xwd" after
fi
echo "origin $x0 $y0"
