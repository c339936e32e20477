#!/usr/bin/env bash
# Starts the launcher on a script whose server holds the request, on the current X display; once
# the tab says what it opens, the server gives ANSWER: a status ("404"), or "close" to close the
# connection without one. Reports one "key value" line each: the
# port, whether the server was asked, what the tab said while it waited, whether the server
# answered, the box that says the address could not be opened (its window, or none), what the
# tab says behind it (the dark pixels of its opening line), and the exit status once the box
# and the window are closed. Every wait is bounded.
#   slow_start_failed.sh PROGRAM OUT_DIR ANSWER
set -u
program=$1 out=$2 given=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

rm -f "$out/answer"
mkfifo "$out/answer" || exit 0
serve_silently "$out/answer"
start_on_silent_server "$program" /app.jex
answer_held "$given" "$out/answer"
box=$(other_window)
echo "box ${box:-none}"
[ -n "$box" ] || exit 0
wait_for_rest
dump_screen "$out/behind.xwd"
echo "behind $(opening_dark "$out/behind.xwd")"
close_window "$box"
for _ in $(seq 1 50); do [ "$(windows)" -le 1 ] && break; sleep 0.1; done
[ "$(windows)" -eq 1 ] && close_window "$win"
wait_for_end exit
