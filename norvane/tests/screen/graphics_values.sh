#!/usr/bin/env bash
# Runs the launcher on a script on the current X display and reports what the screen shows,
# one "key value" line each, at offsets from the corner of the green mark the script shows:
# the window, the green box, the colours of a column, the box and count of red pixels, and
# the colours at a list of points. Every wait is bounded.
#   graphics_values.sh PROGRAM SCRIPT OUT_DIR COLUMN_DX COLUMN_DY0 COLUMN_DY1 [DX DY]...
set -u
program=$1 script=$2 out=$3 cx=$4 cy0=$5 cy1=$6
shift 6
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/shown.xwd" || exit 0

# Once the mark shows, a later dump holds the whole first frame.
dump_screen "$out/shown.xwd"
{
  echo "column $((x0 + cx)) $((y0 + cy0)) $((y0 + cy1))"
  echo "box 255 0 0"
  echo "count 255 0 0"
  while [ $# -ge 2 ]; do
    echo "pixel $((x0 + $1)) $((y0 + $2))"
    shift 2
  done
} | /usr/bin/python3 "$here/xwd_probe.py" "$out/shown.xwd" | {
  read -r line; echo "column $line"
  read -r line; echo "red $line"
  read -r line; echo "reds $line"
  n=0
  while read -r line; do
    echo "point$n $line"
    n=$((n + 1))
  done
}
