#!/usr/bin/env bash
# Starts the launcher without an address on the current X display and types into the login page
# an http:// address of a script whose server accepts the request and never answers, then the
# same address with the scheme jex://, each given up with Escape while the tab says "Opening
# ...". One "key value" line each: the box of the tab's "Opening ..." line for each ("http_line",
# "jex_line"), and whether the page came back after each ("http_back", "jex_back"). Every wait is
# bounded.
#   opening_jex_named.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

login_page_on_silent_server "$program"
# The box of the line's dark text in the dump $1.
opening_line() {
  echo "below 32 32 32 $((wy + 44)) 90 $((wx + 20)) $((wx + ww - 60)) $((wy + 70))" |
    /usr/bin/python3 "$here/xwd_probe.py" "$1"
}
for scheme in http jex; do
  open_typed "$scheme://127.0.0.1:$port/named.jex"
  wait_for_opening "$out/$scheme.xwd" > /dev/null
  wait_for_rest
  dump_screen "$out/$scheme.xwd"
  echo "${scheme}_line $(opening_line "$out/$scheme.xwd")"
  xdotool key Escape
  echo "${scheme}_back $(wait_for_box "$out/$scheme-back.xwd" "$page_band")"
done
wait_for_rest
close_window "$win"
wait_for_end exit
