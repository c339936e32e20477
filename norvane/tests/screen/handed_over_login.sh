#!/usr/bin/env bash
# Starts the launcher on FIRST (a form with a green mark) on the current X display, then hands
# it HANDED the way a web page's link does, through a second start with a "norvane://login"
# address, and reports what the screen shows, one "key value" line each: the second start's
# exit status, the blue block of HANDED in the running window (whose green mark it covers, the
# new tab being the current one), the window count before and after a hand-over to a new
# window, the client areas "x0 y0 x1 y1" of the first window ("first") and of the new one
# ("new_window", none when it did not show), and the exit status once every window is closed.
# With LIMIT the running launcher has an address space of that many bytes (`prlimit --as`).
# Every wait is bounded.
#   handed_over_login.sh PROGRAM FIRST HANDED OUT_DIR [LIMIT]
set -u
program=$1 first=$2 handed=$3 out=$4 limit=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

# The running launcher under the limit: prlimit sets it and becomes the launcher.
running=$program
if [ -n "$limit" ]; then
  running=$out/limited_launcher
  printf '#!/bin/sh\nexec /usr/bin/prlimit --as=%s "%s" "$@"\n' "$limit" "$program" > "$running"
  chmod +x "$running"
fi

windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# The client area of the window $1: "x0 y0 x1 y1".
area() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(geometry_of "$1")"
  echo "$X $Y $((X + WIDTH - 1)) $((Y + HEIGHT - 1))"
}
# Hands HANDED over with the query's further items $1 and prints "$2 STATUS" of that start.
hand_over() {
  local url
  url=$(/usr/bin/python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "file://$handed")
  QT_QPA_PLATFORM=xcb timeout 60 "$program" "norvane://login?url=$url$1" > "$out/$2.log" 2>&1
  echo "$2 $?"
}

start_with_mark "$running" "$first" "$out/first.xwd" || exit 0
echo "windows $(windows)"
echo "first $(area "$win")"

hand_over "" second_exit
echo "blue $(wait_long_for_box "$out/shown.xwd" "0 0 255")"
echo "green_after $(probe "$out/shown.xwd" "0 255 0")"

hand_over "&target=window" third_exit
count=0
for _ in $(seq 1 300); do
  count=$(windows)
  [ "$count" -ge 2 ] && break
  sleep 0.1
done
echo "windows_after $count"
other=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | head -1)
echo "new_window $([ -n "$other" ] && area "$other" || echo none)"

for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  /usr/bin/python3 "$here/close_window.py" "$w"
done
wait_for_end exit
