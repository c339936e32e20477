#!/usr/bin/env bash
# Runs the launcher on a script that shows no window and whose event handler lets an error out,
# and reports one "key value" line each: the error's box (the program's one window) or "none",
# whether the log had reported the error while the box was open, and the exit status once the
# box has been closed as a person closes it. Every wait is bounded.
#   windowless_error.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_program "$program" "$script" > /dev/null
trap 'kill "$pid" 2>/dev/null' EXIT
echo "box ${win:-none}"
[ -n "$win" ] || exit 0
grep -q "unhandled exception\[" "$out/run.log" && echo "reported yes" || echo "reported no"
kill -0 "$pid" 2>/dev/null && echo "waiting yes" || echo "waiting no"
/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
