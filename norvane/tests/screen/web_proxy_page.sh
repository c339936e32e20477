#!/usr/bin/env bash
# Runs the launcher with -proxy on a script whose HTML view loads a page that only the proxy can
# reach, on the current X display, and reports, one "key value" line each, the window, the green
# mark of the form and the box of the page's red (fifteen seconds at most), or "red none". With
# WORDS, it waits for them in what the launcher printed first and reports "said yes" or "said
# no", then what the screen shows at once. Every wait is bounded.
#   web_proxy_page.sh PROGRAM SCRIPT OUT_DIR PROXY [WORDS]
set -u
program=$1 script=$2 out=$3 words=${5:-}
launcher_options=(-proxy "$4")
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_with_mark "$program" "$script" "$out/shown.xwd" || exit 0
if [ -n "$words" ]; then
  echo "said $(seen_in "$out/run.log" "$words")"
  dump_screen "$out/page.xwd"
  echo "red $(probe "$out/page.xwd" "255 0 0")"
  exit 0
fi
echo "red $(wait_for_box "$out/page.xwd" "255 0 0" 15)"
