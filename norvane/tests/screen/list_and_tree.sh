#!/usr/bin/env bash
# Runs examples/list_and_tree.jex on the current X display, waits for its blue header, and
# clicks the fourth row of the tree (Osaka, under the expanded Japan). Reports one "key value"
# line each: the header's box; the rows (top and bottom, from the form's top) of the list's grey
# selection and of the tree's blue selection after the click, each "none" when it shows none;
# and whether the header's pixels changed. Every wait is bounded.
#   list_and_tree.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_colour "$program" "$script" "$out/before.xwd" header "46 109 180" || exit 0
# The form's corner: the header is 10 pixels in from it.
fx=$((x0 - 10)) fy=$((y0 - 10))

# The rows of a colour's pixels in a column of the form, from the form's top: "TOP BOTTOM".
rows_of() {
  echo "below $2 $((fy + 49)) 0 $(($3)) $(($3)) $((fy + 266))" | /usr/bin/python3 "$here/xwd_probe.py" "$1" |
    awk -v fy="$fy" '$1 == "none" { print "none"; next } { print $2 - fy, $4 - fy }'
}
header_sum() {
  /usr/bin/python3 -c "
import sys, hashlib
sys.path.insert(0, sys.argv[1])
import xwd_probe
x, y = int(sys.argv[3]), int(sys.argv[4])
print(hashlib.md5(xwd_probe.load(sys.argv[2]).crop((x + 10, y + 10, x + 430, y + 38)).tobytes()).hexdigest())
" "$here" "$1" "$fx" "$fy"
}

before=$(header_sum "$out/before.xwd")
xdotool mousemove --window "$win" $((fx + 265)) $((fy + 108)) click 1
# The list follows the tree: its selection leaves Kyoto's row (the third) for another.
list=none
for _ in $(seq 1 50); do
  dump_screen "$out/after.xwd"
  list=$(rows_of "$out/after.xwd" "240 240 240" "fx + 200")
  [ "$list" != none ] && [ "${list%% *}" -gt 82 ] && break
  sleep 0.1
done
echo "list $list"
echo "tree $(rows_of "$out/after.xwd" "0 120 215" "fx + 235")"
[ "$(header_sum "$out/after.xwd")" != "$before" ] && echo "header_changed yes" || echo "header_changed no"
