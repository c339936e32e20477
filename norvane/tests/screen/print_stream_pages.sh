#!/usr/bin/env bash
# Serves a print stream of one page, a blue rectangle on white, on 127.0.0.1 with Python's HTTP
# server and shows it in the launcher on the current X display three times: opened by
# Application.login with TARGET_PSSTAB on its folder and on its first piece's address, and
# handed over page by page by PrintPreview's previewDirect from a document of a long name that
# downloads it. Reports one "key value" line each: the server's port, the box of the blue in
# each and the box of the tab that shows the document handed over; each road's log is kept as
# ROAD_run.log. Every wait is bounded.
#   print_stream_pages.sh PROGRAM OUT_DIR STREAM_FILE
set -u
program=$1 out=$2 stream=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

serve_print_stream stream "$stream"

# Runs the launcher on the script $1 named $2: prints "$2 BOX" of the blue once it shows (or
# "none") and, with $3, "$2_tab BOX" of the current tab's face once wider than $3; then ends
# the launcher and keeps its log as $2_run.log.
show_road() {
  start_program "$program" "$1" > /dev/null
  local found=none
  [ -n "$win" ] && found=$(wait_long_for_box "$out/$2.xwd" "0 0 255")
  echo "$2 $found"
  [ -n "${3:-}" ] && echo "$2_tab $(wait_for_tab_wider "$out/$2_tab.xwd" "$3")"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  cp "$out/run.log" "$out/$2_run.log"
}

url="http://127.0.0.1:$port/stream"
echo "Application.login(\"$url\", Application.TARGET_PSSTAB);" > "$out/login.jex"
show_road "$out/login.jex" login
echo "Application.login(\"$url/00000001.pss\", Application.TARGET_PSSTAB);" > "$out/first_piece.jex"
show_road "$out/first_piece.jex" first_piece
cat > "$out/direct.jex" <<SCRIPT
PrintStreamDocument the_quarterly_report_of_the_shop { }
the_quarterly_report_of_the_shop.get("$url");
PrintPreview.previewDirect(the_quarterly_report_of_the_shop);
SCRIPT
show_road "$out/direct.jex" direct 180
