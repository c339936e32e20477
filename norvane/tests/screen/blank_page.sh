#!/usr/bin/env bash
# Starts the launcher without an address on the current X display and, once its start page has
# run, reports one "key value" line each: the program's visible windows, and the colours down
# the middle of the main window below its tab bar once they are all alike (or after five
# seconds). Every wait is bounded.
#   blank_page.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_program "$program" ""
trap 'kill "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
for _ in $(seq 1 100); do
  grep -aq 'AppContext : Execute' "$out/run.log" && break
  sleep 0.1
done
eval "$(geometry_of "$win")"
for _ in $(seq 1 50); do
  dump_screen "$out/blank.xwd"
  column=$(echo "column $((X + WIDTH / 2)) $((Y + 40)) $((Y + HEIGHT - 10))" |
    /usr/bin/python3 "$here/xwd_probe.py" "$out/blank.xwd")
  [ "$(tr ',' '\n' <<< "$column" | sort -u | wc -l)" = 1 ] && break
  sleep 0.1
done
echo "windows $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"
echo "column $column"
