#!/usr/bin/env bash
# Serves a print stream of three pages whose second is no well-formed SVG and which stops after
# them (no end chunk, no further piece) on 127.0.0.1 with Python's HTTP server, and opens it with
# Application.login and TARGET_PSSTAB on the current X display. Reports one "key value" line
# each: the server's port; the box of the first page's blue in the page view ("first"); with
# the second page's thumbnail clicked, whether the page view shows blue or green there
# ("second_blue", "second_green": a box or none) and its dark pixels ("second_dark", the words
# of a page that cannot be shown); with Down, the third page's green ("third"); once the page
# has given up on the rest (after its retries), the box of its red line above the preview
# ("message") and the third page's green still shown below it ("kept"). Every wait is bounded.
#   print_stream_broken.sh PROGRAM OUT_DIR STREAM_FILE
set -u
program=$1 out=$2 stream=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

serve_print_stream stream "$stream"

echo "Application.login(\"http://127.0.0.1:$port/stream\", Application.TARGET_PSSTAB);" > "$out/login.jex"
start_program "$program" "$out/login.jex" > /dev/null
trap 'kill "$server" "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
eval "$(geometry_of "$win")"
wx=$X wy=$Y
# The page view beside the thumbnails, from the tool bar down to the status bar.
view_box() { echo "$((wx + 180)) $((wy + $1)) $((wx + 770)) $((wy + 560))"; }
# The box of the colour $3 in the page view below the row $2 of the dump $1, or none.
in_view() {
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<< "$(view_box "$2")"
  echo "below $3 $y0 0 $x0 $x1 $y1" | /usr/bin/python3 "$here/xwd_probe.py" "$1"
}
wait_in_view() {
  local found=none
  for _ in $(seq 1 100); do
    dump_screen "$1"
    found=$(in_view "$1" "$2" "$3")
    [ "$found" != none ] && break
    sleep 0.1
  done
  echo "$found"
}

echo "first $(wait_in_view "$out/first.xwd" 90 "0 0 255")"
wait_for_rest
# The second page's thumbnail (the list's second row, 113, 296).
xdotool mousemove $((wx + 113)) $((wy + 296)) click 1
for _ in $(seq 1 100); do
  dump_screen "$out/second.xwd"
  [ "$(in_view "$out/second.xwd" 90 "0 0 255")" = none ] && break
  sleep 0.1
done
wait_for_rest
dump_screen "$out/second.xwd"
echo "second_blue $(in_view "$out/second.xwd" 90 "0 0 255")"
echo "second_green $(in_view "$out/second.xwd" 90 "0 255 0")"
read -r v0 v1 v2 v3 <<< "$(view_box 90)"
echo "second_dark $(echo "dark $v0 $v1 $v2 $v3" | /usr/bin/python3 "$here/xwd_probe.py" "$out/second.xwd")"
xdotool key Down
echo "third $(wait_in_view "$out/third.xwd" 90 "0 255 0")"

echo "message $(wait_for_stream_message "$out/given_up.xwd" "$((wy + 30)) 20 $wx $((wx + 799)) $((wy + 90))")"
wait_for_rest
echo "kept $(wait_in_view "$out/kept.xwd" 146 "0 255 0")"
