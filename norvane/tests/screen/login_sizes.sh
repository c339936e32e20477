#!/usr/bin/env bash
# Walks the login page, on the current X display, in a window of each of the sizes given, with
# an address that fails. Without GOOD the address is typed once, at the start's size, and
# opened again at each size (a long one, whose message is long); with GOOD it is typed at each
# size, and then GOOD, which opens. At each step it reports what the page shows (parts below):
# after Return and scrolled to its end ("SIZE_failed", "SIZE_failed_end"), and the page that
# comes back after GOOD ran ("SIZE_good_page"); whether the page said the address failed
# ("SIZE_said yes") and whether GOOD ran ("SIZE_good yes"). Every wait is bounded.
#   login_sizes.sh PROGRAM OUT_DIR ADDRESS GOOD WIDTHxHEIGHT...
set -u
program=$1 out=$2 address=$3 good=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0

. "$here/login_lib.sh"

said="login page: Could not open"

window_box
[ -n "$good" ] || { wait_for_rest; type_address "$address"; }
for size in "$@"; do
  resize_to "${size%x*}" "${size#*x}" "${size}_band"
  count=$(lines_with "$said")
  if [ -n "$good" ]; then type_address "$address"; else to_field; fi
  xdotool key Return
  echo "${size}_said $(more_lines_with "$said" "$count")"
  parts "${size}_failed"
  scroll_page 5
  parts "${size}_failed_end"
  [ -n "$good" ] || continue

  # The good address runs in the tab and gives it back to a login page, which lists it.
  ran=$(lines_with "good ran")
  type_address "$good"
  xdotool key Return
  echo "${size}_good $(more_lines_with "good ran" "$ran")"
  wait_for_one_page
  parts "${size}_good_page"
done

kill "$pid"
