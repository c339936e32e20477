#!/usr/bin/env bash
# Opens, with Application.login and TARGET_PSSTAB, a print stream that Python's HTTP server on
# 127.0.0.1 does not have (or, given PIECE, one whose first piece is that file), and waits for
# the print-stream page to give up (after its retries): reports one "key value" line each: the
# server's port, the box of the message's red text below the tab bar (or "none"), and the box
# of the current tab's white face on the tab bar's fourth row. Every wait is bounded.
#   print_stream_missing.sh PROGRAM OUT_DIR [PIECE]
set -u
program=$1 out=$2 piece=${3:-}
here=$(dirname "$0")
. "$here/screen_lib.sh"

mkdir -p "$out/site/missing"
[ -n "$piece" ] && cp "$piece" "$out/site/missing/00000001.pss"
serve_folder "$out/site"
trap 'kill "$server" 2>/dev/null' EXIT
echo "port ${port:-none}"
[ -n "$port" ] || exit 0

echo "Application.login(\"http://127.0.0.1:$port/missing\", Application.TARGET_PSSTAB);" > "$out/login.jex"
start_program "$program" "$out/login.jex"
trap 'kill "$server" "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
# The page tries the first piece four times, five seconds apart: a minute at most.
message=none
until [ "$SECONDS" -ge 60 ]; do
  dump_screen "$out/shown.xwd"
  message=$(echo "below 192 0 0 40 40 0 799 120" | /usr/bin/python3 "$here/xwd_probe.py" "$out/shown.xwd")
  [ "$message" != none ] && break
  sleep 0.1
done
echo "message $message"
echo "tab $(current_tab "$out/shown.xwd")"
