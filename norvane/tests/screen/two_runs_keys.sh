#!/usr/bin/env bash
# Two runs of the launcher on the current X display where no window manager runs (nothing
# gives a window the keyboard): the first shows its login page and opens a second window with
# its main menu's "New Window" (a click on the menu button, then the keys), which takes the
# keys; then the second run starts, and an address typed at once, with the keys alone, goes to
# the page that run shows. Reported, one "key value" line each: "first", "new_window" and
# "second", each window's client area "x0 y0 x1 y1" (none when it did not show); "second_said"
# (yes when the second run's page said it could not open the address, no after ten seconds)
# and "first_said" (yes when the first run's pages said so instead). Every wait is bounded.
#   two_runs_keys.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0
. "$here/login_lib.sh"
first_pid=$pid seen=$win
window_box
echo "first $wx $wy $((wx + ww - 1)) $((wy + wh - 1))"

new_window_by_menu "$first_pid" new_window
wait_for_rest

# The second run, its own log; its page drawn and the run at rest, the address typed at once.
QT_QPA_PLATFORM=xcb "$program" > "$out/second.log" 2>&1 &
second_pid=$!
trap 'kill "$first_pid" "$second_pid" 2>/dev/null' EXIT
take_new_window "$second_pid" second
for _ in $(seq 1 300); do
  grep -q 'Load from file - [^ ]*/login\.jex$' "$out/second.log" && break
  sleep 0.1
done
pid=$second_pid
wait_for_rest
xdotool type --delay 2 -- /nowhere/second_run.jex
xdotool key Return
said="login page: Could not open /nowhere/second_run.jex:"
second=no
for _ in $(seq 1 100); do
  grep -q -- "$said" "$out/second.log" && { second=yes; break; }
  sleep 0.1
done
echo "second_said $second"
grep -q -- "$said" "$out/run.log" && echo "first_said yes" || echo "first_said no"
cat "$out/second.log" >> "$out/run.log"
