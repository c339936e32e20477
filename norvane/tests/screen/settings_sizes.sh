#!/usr/bin/env bash
# Opens "Settings..." from the login page's menu on the current X display and walks the settings
# in a window of each of the sizes given: scrolled down as far as the wheel goes, it reports the
# page's parts (login_lib.sh's parts: "SIZE_end_rows", "SIZE_end_edge", "SIZE_end_buttons", ...),
# clicks the button as wide as Save there ("SIZE_save BOX" or none) and reports whether the
# settings said they were saved ("SIZE_saved yes"). Every wait is bounded.
#   settings_sizes.sh PROGRAM OUT_DIR WIDTHxHEIGHT...
set -u
program=$1 out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/login.xwd" band || exit 0
. "$here/login_lib.sh"

open_settings

saved="settings: Saved."
window_box
for size in "$@"; do
  resize_to "${size%x*}" "${size#*x}" "${size}_band"
  scroll_page 5
  seen=$(parts "${size}_end")
  echo "$seen"
  # Save: 100 pixels wide (its frame within), the other buttons are wider.
  save=none
  for frame in $(sed -n "s/^${size}_end_buttons //p" <<< "$seen" | tr ' ;' ',\n'); do
    [ "$frame" != none ] || continue
    IFS=, read -r left top right bottom <<< "$frame"
    [ $((right - left)) -ge 90 ] && [ $((right - left)) -le 100 ] && save="$left $top $right $bottom"
  done
  echo "${size}_save $save"
  [ "$save" != none ] || continue
  read -r left top right bottom <<< "$save"
  count=$(lines_with "$saved")
  wait_for_rest
  xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
  echo "${size}_saved $(more_lines_with "$saved" "$count")"
  # The keyboard back to the button before it, whose frame then shows the focus.
  xdotool key shift+Tab
done
