#!/usr/bin/env bash
# Runs the launcher on a script that shows a half-filled progress bar on the current X
# display and reports one "key value" line each: the window, the green mark and the box of
# the red chunk. Every wait is bounded.
#   progress_bar.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
echo "chunk $(wait_for_box "$out/chunk.xwd" "255 0 0")"
