#!/usr/bin/env bash
# Runs the launcher on a script (none when SCRIPT is empty) on the current X display, waits for
# pixels of a colour the script's window shows and for the picture to settle, and reports one
# "key value" line each: the window, the colour's box, the window's size; it saves the window's
# picture as OUT_DIR/shown.png, asks the window to close and reports the exit status. Every wait
# is bounded.
#   window_example.sh PROGRAM SCRIPT OUT_DIR "R G B"
set -u
program=$1 script=$2 out=$3 colour=$4
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_program "$program" "$script"
finish() { kill "$pid" 2>/dev/null; exit 0; }
[ -n "$win" ] || finish
found=$(wait_for_box "$out/shown.xwd" "$colour")
echo "colour $found"
[ "$found" != none ] || finish

# Charts and page previews draw after the first frame: the picture has settled when two dumps a
# tenth of a second apart agree (five seconds at most).
for _ in $(seq 1 50); do
  sleep 0.1
  dump_screen "$out/next.xwd"
  cmp -s "$out/shown.xwd" "$out/next.xwd" && break
  mv "$out/next.xwd" "$out/shown.xwd"
done

eval "$(geometry_of "$win")"
echo "size $WIDTH $HEIGHT"
/usr/bin/python3 -c "
import sys
sys.path.insert(0, sys.argv[1])
import xwd_probe
x, y, w, h = (int(v) for v in sys.argv[3:7])
xwd_probe.load(sys.argv[2]).crop((x, y, x + w, y + h)).save(sys.argv[7])
" "$here" "$out/shown.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/shown.png"

/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
