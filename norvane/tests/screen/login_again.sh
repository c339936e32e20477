#!/usr/bin/env bash
# Walks the login page, on the current X display, as a user who mistypes: at each of the window
# sizes given the field gets one click, and from then on only keys. A missing file, Return; typed
# over, an address the served folder does not hold (whose failure comes later), Return, and
# Return again; typed over, LONG (a long message), Return; typed over, GOOD, Return, which opens.
# It reports whether the page said each failure ("SIZE_missing", "SIZE_absent", "SIZE_again",
# "SIZE_long": yes or no), the focus's frames on the page once GOOD is typed after the long
# message ("SIZE_typed_focus", dumped into OUT_DIR/SIZE_typed.xwd) and whether GOOD ran
# ("SIZE_good"). The walk ends at the first failure the page did not say. Every wait is bounded.
#   login_again.sh PROGRAM OUT_DIR GOOD LONG WIDTHxHEIGHT...
set -u
program=$1 out=$2 good=$3 long=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

mkdir -p "$out/served"
serve_and_start_login_page "$out/served" "$program" "$out/first.xwd" band
. "$here/login_lib.sh"

# Types $1 over the field's text with the keys alone, and presses Return once the launcher rests.
retype() {
  wait_for_rest
  xdotool key ctrl+a BackSpace
  xdotool type --delay 1 -- "$1"
  wait_for_rest
}

# Presses Return and prints "$2 yes" once the log holds one line more that says $1 failed;
# ends the walk after "$2 no".
said_again() {
  local count seen
  count=$(lines_with "login page: Could not open $1:")
  xdotool key Return
  seen=$(more_lines_with "login page: Could not open $1:" "$count")
  echo "$2 $seen"
  [ "$seen" = yes ] || exit 0
}

window_box
for size in "$@"; do
  resize_to "${size%x*}" "${size#*x}" "${size}_band"
  type_address /nowhere/missing.jex
  said_again /nowhere/missing.jex "${size}_missing"
  absent="http://127.0.0.1:$port/absent.jex"
  retype "$absent"
  said_again "$absent" "${size}_absent"
  wait_for_rest
  said_again "$absent" "${size}_again"
  retype "$long"
  said_again "$long" "${size}_long"

  retype "$good"
  dump_screen "$out/${size}_typed.xwd"
  echo "${size}_typed_focus $(focused_frames "$out/${size}_typed.xwd")"
  ran=$(lines_with "good ran")
  xdotool key Return
  echo "${size}_good $(more_lines_with "good ran" "$ran")"
  wait_for_one_page
done
