#!/usr/bin/env bash
# Runs the launcher on a script that shows no window and takes up its handler's error with
# onException, and reports one "key value" line each: whether the run went on after it, and the
# program's visible windows then ("none" when it has none). Every wait is bounded.
#   taken_up.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

QT_QPA_PLATFORM=xcb "$program" "$script" > "$out/run.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT
echo "wenton $(seen_in "$out/run.log" 'went on')"
# The event that said so ran after the error's handling; a window made then is mapped by the
# time a round trip of another client to the server comes back.
xdotool search --sync --limit 1 --name . > /dev/null 2>&1
windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tr '\n' ' ')
echo "windows ${windows:-none}"
