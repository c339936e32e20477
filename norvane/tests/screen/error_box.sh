#!/usr/bin/env bash
# Runs the launcher on a script whose timer throws an uncaught exception in a big window, and
# reports one "key value" line each: the window and its box on the screen, the green mark, the
# error box's window and its box, the dark (text) pixels in it once drawn, whether the log had
# reported the error and started the core dump while the box was open, whether the dump
# followed once the box was closed, whether the window then stays with the run for its user,
# and the exit status once the window has been closed too. Every wait is bounded.
#   error_box.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"
# The debug level logs the dump's end and an actor's stop.
launcher_options=(-logLevel d)

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "mainbox $X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))"
# The box is the program's second window: thirty seconds at most on a loaded machine.
box=""
for _ in $(seq 1 300); do
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$win" ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.1
done
echo "errorwindow ${box:-none}"
[ -n "$box" ] || exit 0
eval "$(xdotool getwindowgeometry --shell "$box")"
echo "errorbox $X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))"
# Until its text is drawn (ten seconds at most), then what the log holds meanwhile.
dark=0
for _ in $(seq 1 100); do
  dump_screen "$out/box.xwd"
  dark=$(echo "dark $X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))" | /usr/bin/python3 "$here/xwd_probe.py" "$out/box.xwd")
  [ "$dark" -gt 50 ] && break
  sleep 0.1
done
echo "errortext $dark"
grep -q "unhandled exception\[" "$out/run.log" && echo "reported yes" || echo "reported no"
grep -q "Dump : coreDump start" "$out/run.log" && echo "dumping yes" || echo "dumping no"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
for _ in $(seq 1 300); do
  grep -q "Dump : coreDump start" "$out/run.log" && break
  sleep 0.1
done
grep -q "Dump : coreDump start" "$out/run.log" && echo "dumped yes" || echo "dumped no"
for _ in $(seq 1 300); do
  grep -q "Dump : succeeded" "$out/run.log" && break
  sleep 0.1
done
# Read last: an actor that ended at its dump's end has said so by then.
stays_then_closed
