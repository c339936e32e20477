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
eval "$(geometry_of "$win")"
echo "mainbox $X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))"
find_box
echo "errorwindow ${box:-none}"
[ -n "$box" ] || exit 0
echo "errorbox $bx0 $by0 $bx1 $by1"
# Once its text is drawn, what the log holds meanwhile.
echo "errortext $(wait_for_box_text 50)"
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
