#!/usr/bin/env bash
# Runs the launcher on a script on the current X display and reports, one "key value" line
# each, the window, the green mark and, counting only the pixels of the form's area (WIDTH x
# HEIGHT from the mark's corner), the boxes of a list of colours in the form's coordinates.
# Every wait is bounded.
#   form_boxes.sh PROGRAM SCRIPT OUT_DIR WIDTH HEIGHT COLOURS
# COLOURS is a comma-separated list of "R G B".
set -u
program=$1 script=$2 out=$3 width=$4 height=$5 colours=$6
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/shown.xwd" || exit 0
# Once the mark shows, a later dump holds the whole first frame.
dump_screen "$out/shown.xwd"
/usr/bin/python3 - "$here" "$out/shown.xwd" "$x0" "$y0" "$width" "$height" "$colours" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import xwd_probe

image = xwd_probe.load(sys.argv[2]).convert("RGB")
x0, y0, width, height = (int(v) for v in sys.argv[3:7])
for n, colour in enumerate(sys.argv[7].split(",")):
    wanted = tuple(int(c) for c in colour.split())
    xs, ys = [], []
    for y in range(y0, min(y0 + height, image.size[1])):
        for x in range(x0, min(x0 + width, image.size[0])):
            if image.getpixel((x, y)) == wanted:
                xs.append(x - x0)
                ys.append(y - y0)
    print("box%d %s" % (n, "%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)) if xs else "none"))
PY
