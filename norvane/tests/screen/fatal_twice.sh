#!/usr/bin/env bash
# Runs the launcher on a waiting window and sends its main thread a crash signal (SIGSEGV), which
# opens the "Application Error" box; while the box is open, sends another to Qt's thread that
# reads the X events, which the box needs. Reports one "key value" line each: the window, the
# box's window, its box and the dark (text) pixels drawn in it, the reader thread, and "ended
# STATUS" once the launcher has ended ("ended running" when it still ran ten seconds later, and
# was ended). Every wait is bounded.
#   fatal_twice.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

# Sends SIGSEGV to the thread $1 of the launcher, as a fault on that thread would come.
crash_thread() {
  /usr/bin/python3 -c 'import ctypes, os, sys; sys.exit(0 if ctypes.CDLL(None, use_errno=True).syscall(234, int(sys.argv[1]), int(sys.argv[2]), 11) == 0 else 1)' "$pid" "$1"
}

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
wait_for_rest
crash_thread "$pid"
find_box
echo "errorwindow ${box:-none}"
[ -n "$box" ] || exit 0
echo "errorbox $bx0 $by0 $bx1 $by1"
echo "errortext $(wait_for_box_text 50)"
reader=""
for task in /proc/"$pid"/task/*; do
  [ "$(cat "$task/comm" 2>/dev/null)" = QXcbEventQueue ] && reader=${task##*/}
done
echo "reader ${reader:-none}"
[ -n "$reader" ] || exit 0
crash_thread "$reader"
wait_for_end ended
