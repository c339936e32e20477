#!/usr/bin/env bash
# Runs the launcher on a script on the current X display and reports the box of the pixels of a
# colour once they show: "shown BOX", or "shown none" after fifteen seconds.
#   colour_shown.sh PROGRAM SCRIPT OUT_DIR "R G B"
set -u
program=$1 script=$2 out=$3 colour=$4
here=$(dirname "$0")
. "$here/screen_lib.sh"

echo "shown $(run_and_find "$program" "$script" "$colour" "$out/shown.xwd")"
