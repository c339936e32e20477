#!/usr/bin/env bash
# Runs the launcher on a script that shows the IDE's code editor with a mark on one line, then
# clicks on that mark in the marker margin with Shift and Control held, and reports one
# "key value" line each: the window, the green mark, the box of the mark before the click, the
# box of the breakpoint's colour after it and the box of the blue the script shows once it heard
# the click. Every wait is bounded.
#   code_editor.sh PROGRAM SCRIPT OUT_DIR
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/before.xwd" || exit 0
marked=$(wait_for_box "$out/before.xwd" "51 102 153")
echo "marked $marked"
[ "$marked" != none ] || exit 0
read -r mx0 my0 mx1 my1 <<< "$marked"

xdotool windowfocus "$win"
xdotool mousemove $(((mx0 + mx1) / 2)) $(((my0 + my1) / 2))
xdotool keydown shift keydown ctrl click 1 keyup ctrl keyup shift
echo "reported $(wait_for_box "$out/after.xwd" "0 0 255")"
echo "breakpoint $(wait_for_box "$out/after.xwd" "204 0 51")"
