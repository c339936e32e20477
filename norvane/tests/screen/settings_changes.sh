#!/usr/bin/env bash
# Opens "Settings..." from the login page's menu on the current X display, where the user's
# settings file holds the log level "e", and walks what changes a setting and what does not.
# In a window of WIDTHxHEIGHT the mouse wheel scrolls the page down as far as it goes and up
# again over its fields, at rows 20 pixels apart: the page moves ("narrow_top" and
# "narrow_end", the first row of the topmost field on the page, scrolled to the top and to the
# end), nothing says "Not saved yet." ("scrolled_said", the lines that did) and, the window as
# it was again, the list shows the level it showed ("scrolled_list same" or "changed"). Then
# each road that changes a setting says "Not saved yet." ("ROAD_said yes", no after ten
# seconds), the first the first change since the page opened, each other after a Save: typing
# the port ("first") and the start page ("start_page"), a click on the debugger's box
# ("switch_box") and on its caption ("switch_caption"), the log level's list opened and its
# next entry chosen ("list_mouse"), Down in the list that has the keyboard ("list_keys") and the
# wheel up over it ("list_wheel"), whose entry Save then stores ("wheel_stored", the settings
# file's "level=" line). Every wait is bounded.
#   settings_changes.sh PROGRAM OUT_DIR USER_SETTINGS_FILE WIDTHxHEIGHT
set -u
program=$1 out=$2 settings=$3 size=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/login.xwd" band || exit 0
. "$here/login_lib.sh"

open_settings
window_box
wide_width=$ww wide_height=$wh
# The face of the level's list (302 to 498 across, 244 to 264 down) where the window as it was
# shows it, from the dump $1.
list_face() { echo "digest $((x0 + 302)) $((y0 + 244)) $((x0 + 498)) $((y0 + 264))" | probe_in "$1"; }
face=$(list_face "$out/front.xwd")

not_saved="settings: Not saved yet\. "
saved="settings: Saved\. "
# The settings file's log level line, once it is "level=$1" (five seconds at most), or what it
# is then ("none" when there is none).
stored_level() {
  local line=none
  for _ in $(seq 1 50); do
    line=$(grep -a '^log\\level=' "$settings" 2>/dev/null | sed 's/^log.//')
    [ -n "$line" ] || line=none
    [ "$line" = "level=$1" ] && break
    sleep 0.1
  done
  echo "$line"
}
# The first row of the topmost field frame on the page below the band (the start page's, in the
# focus's blue while it has the keyboard), dumped into OUT_DIR/$1.xwd; "none" when none shows.
field_top() {
  local shot=$out/$1.xwd frame
  wait_for_rest
  dump_screen "$shot"
  page_rows "$shot"
  frame=$({
    echo "frames 182 182 182 $wx $top $((wx + ww - 1)) $bottom"
    echo "frames 65 173 255 $wx $top $((wx + ww - 1)) $bottom"
  } | probe_in "$shot" | tr ';' '\n' | grep -v none | sort -n -k2 | head -1)
  read -r _ first _ _ <<< "$frame"
  echo "${first:-none}"
}
# The wheel down as far as the page goes and back up, over the fields' column at the row $1.
wheel_down_and_up() {
  xdotool mousemove "$column" "$1" click --repeat 30 --delay 15 5
  wait_for_rest
  xdotool click --repeat 30 --delay 15 4
  wait_for_rest
}

# The narrow window: the wheel over the page's fields at rows 20 pixels apart, so that the
# level's list passes under the pointer, never over its scroll bar.
resize_to "${size%x*}" "${size#*x}" narrow_band > /dev/null
wait_for_rest
page_rows "$out/resized.xwd"
column=$((wx + 110))
rows=$(seq $((top + 4)) 20 $((bottom - 4)))
for row in $rows; do
  wheel_down_and_up "$row"
done
echo "narrow_top $(field_top narrow_top)"
xdotool mousemove "$column" $(((top + bottom) / 2)) click --repeat 30 --delay 15 5
echo "narrow_end $(field_top narrow_end)"
echo "scrolled_said $(lines_with "$not_saved")"
# The window as it was; the page's parts where a wide window has them.
resize_to "$wide_width" "$wide_height" wide_band > /dev/null
scroll_page 4
wait_for_rest
dump_screen "$out/wide.xwd"
echo "scrolled_list $([ "$(list_face "$out/wide.xwd")" = "$face" ] && echo same || echo changed)"
# The pointer to ($1, $2) of the page, then the rest of the arguments as xdotool's.
at() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove $((x0 + x)) $((y0 + y)) "$@"
}
# Runs the change (the rest of the arguments) and prints "$1_said yes" once the settings said
# "Not saved yet." once more, then saves.
road() {
  local name=$1 count
  shift
  count=$(lines_with "$not_saved")
  wait_for_rest
  xdotool windowfocus "$win"
  "$@"
  echo "${name}_said $(more_lines_with "$not_saved" "$count")"
  count=$(lines_with "$saved")
  wait_for_rest
  at 570 298 click 1
  more_lines_with "$saved" "$count" > /dev/null
}
# The field at ($1, $2) typed into over its text.
type_at() {
  at "$1" "$2" click 1
  xdotool key ctrl+a
  xdotool type --delay 10 "$3"
}
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# The level's list (300, 240, 220 x 28) opened with a click, then the keys $@.
in_list() {
  local before
  before=$(windows)
  at 410 254 click 1
  for _ in $(seq 1 300); do
    [ "$(windows)" -gt "$before" ] && break
    sleep 0.1
  done
  wait_for_rest
  xdotool key "$@"
}
# The keyboard put in the list (opened and closed again), then $@ there.
list_has_keys() {
  in_list Escape
  wait_for_rest
  "$@"
}
road first type_at 230 174 20002
road start_page type_at 300 100 blank
road switch_box at 30 143 click 1
road switch_caption at 100 143 click 1
road list_mouse in_list Down Return
road list_keys list_has_keys xdotool key Down
road list_wheel list_has_keys at 410 254 click 4
# "e", then below it "f" and "s", and the wheel up: "f" stored.
echo "wheel_stored $(stored_level f)"
