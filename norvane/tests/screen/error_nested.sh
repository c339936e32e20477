#!/usr/bin/env bash
# Runs the launcher on a script whose handler waits in a message box while another handler's
# error comes, and reports one "key value" line each: the waiting box, whether the error came
# while it waited and whether the log had reported it then, the error's box once the waiting one
# is closed, whether the log had reported the error then and started the dump, whether the dump
# followed the error box's closing, whether the window then stays for its user, and the exit
# status once it has been closed too. Every wait is bounded.
#   error_nested.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"
launcher_options=(-logLevel d)

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
waiting=$(other_window)
for _ in $(seq 1 250); do
  [ -n "$waiting" ] && break
  waiting=$(other_window)
done
echo "waitbox ${waiting:-none}"
[ -n "$waiting" ] || exit 0
echo "fired $(seen_in "$out/run.log" "other fires")"
grep -q "unhandled exception\[" "$out/run.log" && echo "reportedwaiting yes" || echo "reportedwaiting no"
/usr/bin/python3 "$here/close_window.py" "$waiting"
box=""
for _ in $(seq 1 300); do
  box=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | grep -vx "$waiting" | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
echo "errorwindow ${box:-none}"
[ -n "$box" ] || exit 0
grep -q "unhandled exception\[" "$out/run.log" && echo "reported yes" || echo "reported no"
grep -q "Dump : coreDump start" "$out/run.log" && echo "dumping yes" || echo "dumping no"
/usr/bin/python3 "$here/close_window.py" "$box"
echo "dumped $(seen_in "$out/run.log" "Dump : succeeded")"
stays_then_closed
