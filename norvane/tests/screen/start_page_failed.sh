#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, where the user's start page
# cannot be opened, and reports one "key value" line each: the login page's band, its message
# line in red (or "none"), the program's visible windows (no error box among them) and whether
# it still runs. Every wait is bounded.
#   start_page_failed.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_login_page "$program" "$out/login.xwd" band || exit 0
echo "message $(wait_for_red "$out/message.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 144)))"
echo "windows $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"
echo "alive $(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
