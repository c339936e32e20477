#!/usr/bin/env bash
# Starts the launcher on ADDRESS, whose server refuses the connection, on the current X display,
# and waits for the box that says it could not be opened, over the main window. Reports one "key
# value" line each: the box's geometry on the screen ("box X0 Y0 X1 Y1") and the dark pixels of
# its text ("text"), then the exit status once OK has closed it ("exit"). Every wait is bounded.
#   long_address_box.sh PROGRAM OUT_DIR ADDRESS
set -u
program=$1 out=$2 address=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_program "$program" "$address" > /dev/null
trap 'kill "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
# The box: of the program's two windows, the smaller.
box=""
for _ in $(seq 1 300); do
  [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
least=""
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ -z "$least" ] || [ $((WIDTH * HEIGHT)) -lt "$least" ]; then
    least=$((WIDTH * HEIGHT)) box=$w bx0=$X by0=$Y bx1=$((X + WIDTH - 1)) by1=$((Y + HEIGHT - 1))
  fi
done
[ "$box" != "$win" ] || { echo "box none"; exit 0; }
echo "text $(wait_for_box_text 100)"
# Measured again once drawn: the box takes its size as it shows.
eval "$(xdotool getwindowgeometry --shell "$box")"
echo "box $X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))"
xdotool windowfocus "$box"
xdotool key Return
wait_for_end exit
