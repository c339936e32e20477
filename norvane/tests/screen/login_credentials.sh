#!/usr/bin/env bash
# Types into the login page, on the current X display, the address of GOOD on Python's HTTP
# server of FOLDER with a user name and password in it; GOOD prints "good" and logs back in to
# the login page, which then lists the address. Reports one "key value" line each: the server's
# port, whether the good script ran, the dark pixels of the list's first row on the page that
# came back, and the exit status once the window is closed. Every wait is bounded.
#   login_credentials.sh PROGRAM OUT_DIR FOLDER GOOD USER:PASSWORD
set -u
program=$1 out=$2 folder=$3 good=$4 credentials=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

serve_and_start_login_page "$folder" "$program" "$out/first.xwd" band
window_geometry

open_typed "http://$credentials@127.0.0.1:$port/$good"
echo "good $(seen_in "$out/run.log" 'DbgL .* good$')"
# The page back in the tab, alone, with the address in the first row of its list (20, 174, ...).
listed=0
for _ in $(seq 1 100); do
  dump_screen "$out/back.xwd"
  listed=$(dark "$out/back.xwd" 24 176 616 194)
  [ "$listed" -ge 100 ] && break
  sleep 0.1
done
echo "listed $listed"
close_window "$win"
wait_for_end exit
