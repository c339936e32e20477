#!/usr/bin/env bash
# Runs the launcher on a script that shows a check box and an option button on the current X
# display and reports one "key value" line each: the window, the green mark, the box of each
# coloured item and how many dark pixels (the check mark, the dot) each item shows. Every
# wait is bounded.
#   choice_controls.sh PROGRAM SCRIPT OUT_DIR DX DY   (the offsets are not used)
set -u
program=$1 script=$2 out=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/mark.xwd" || exit 0
shot="$out/choice.xwd"
wait_for_box "$shot" "0 255 255" > /dev/null
for item in "unchecked 0 0 255" "checked 255 0 0" "selected 255 0 255" "unselected 0 255 255"; do
  read -r key r g b <<< "$item"
  found=$(probe "$shot" "$r $g $b")
  echo "$key $found"
  [ "$found" != none ] && echo "${key}_dark $(echo "dark $found" | /usr/bin/python3 "$here/xwd_probe.py" "$shot")"
done
