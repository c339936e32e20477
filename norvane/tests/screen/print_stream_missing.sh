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

serve_print_stream missing "$piece"

echo "Application.login(\"http://127.0.0.1:$port/missing\", Application.TARGET_PSSTAB);" > "$out/login.jex"
start_program "$program" "$out/login.jex"
trap 'kill "$server" "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
echo "message $(wait_for_stream_message "$out/shown.xwd" "40 40 0 799 120")"
# The tab's own title may come a little after the message: the current tab as soon as it is
# wider than the launcher's name (which it is not before), or as it stands after the wait.
echo "tab $(wait_for_tab_wider "$out/shown.xwd" 178)"
