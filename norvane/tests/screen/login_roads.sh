#!/usr/bin/env bash
# Walks the login page's roads as a user meets them on the current X display, one "key value"
# line each. Started without an address in FIRST: a missing local file, then a jex:// address
# whose server answers 404, each typed with Return: the page's message shows, the program keeps
# running with the page in its tab. Then RELATIVE, a path with blanks from FIRST, typed with
# Return: the script runs and ends the program. Started again in SECOND: the list offers the
# one address that opened, and a click runs it from there. Started once more: its right-click
# menu removes it, and the same script picked with "File..." runs. Every wait is bounded.
#   login_roads.sh PROGRAM OUT_DIR FIRST SECOND RELATIVE
set -u
program=$1 out=$2 first=$3 second=$4 relative=$5
picked="$first/$relative"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

# The message line (20, 120, 600 x 22) in its red, or "none" after five seconds.
message() { wait_for_red "$out/message.xwd" $((y0 + 118)) $((x0 + 16)) $((x0 + 624)) $((y0 + 144)); }
alive() { kill -0 "$pid" 2>/dev/null && echo yes || echo no; }

serve_folder "$first"
[ -n "$port" ] || { echo "port none"; kill "$server"; exit 0; }
echo "port $port"
cd "$first" || exit 0
start_login_page "$program" "$out/first.xwd" first_band || { kill "$server"; exit 0; }
trap 'kill "$pid" "$server" 2>/dev/null' EXIT

open_typed /nowhere/missing.jex
echo "missing_message $(message)"
echo "missing_alive $(alive)"

open_typed "jex://127.0.0.1:$port/nothing.jex"
echo "jex_asked $(seen_in "$out/server.log" 'GET /nothing\.jex')"
# The page is still there, its band where it was.
echo "unknown_band $(wait_for_box "$out/unknown.xwd" "$page_band")"
echo "unknown_message $(message)"
echo "unknown_alive $(alive)"

open_typed "$relative"
wait_for_end first_exit
cp "$out/run.log" "$out/first.log"
echo "first_hello $(grep -c 'Hello, world!' "$out/run.log")"
cd "$second" || exit 0
start_login_page "$program" "$out/second.xwd" second_band || exit 0
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
# The first row of the list (20, 174, ...) offers the address opened before, the second row
# nothing: what failed was not kept. A click on the first runs it from this other folder.
echo "offered_dark $(dark "$out/second.xwd" 24 176 616 194)"
echo "second_row_dark $(dark "$out/second.xwd" 24 196 616 212)"
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 1
wait_for_end second_exit
echo "second_hello $(grep -c 'Hello, world!' "$out/run.log")"

start_login_page "$program" "$out/third.xwd" third_band || exit 0
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
before=$(windows)
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 120)) $((y0 + 185)) click 3
# The menu is a window of its own: its one item is chosen once it shows.
for _ in $(seq 1 50); do
  [ "$(windows)" -gt "$before" ] && break
  sleep 0.1
done
xdotool key Down Return
left=""
for _ in $(seq 1 50); do
  dump_screen "$out/removed.xwd"
  left=$(dark "$out/removed.xwd" 24 176 616 194)
  [ "$left" = 0 ] && break
  sleep 0.1
done
echo "removed_dark $left"
echo "third_alive $(alive)"

# "File..." (536, 86, 84 x 28): the dialog takes the path typed into its name field.
ids=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort)
xdotool mousemove $((x0 + 578)) $((y0 + 100)) click 1
dialog=""
for _ in $(seq 1 100); do
  dialog=$(comm -13 <(echo "$ids") <(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort) | head -1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
echo "dialog ${dialog:-none}"
[ -n "$dialog" ] || exit 0
# The name field's completion list comes up once the dialog has read the folders typed, and a
# Return meant for the dialog then goes to that list. A click into the name field (a third of
# the way along it, 58 pixels above the dialog's bottom edge) closes the list if it is up and
# does nothing else (Escape would close the dialog when the list is not up). Should the list
# come up late and take the Return all the same, the dialog stays: the path is typed again.
popup() {
  comm -13 <({ echo "$ids"; echo "$dialog"; } | sort) <(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort) | head -1
}
dialog_up() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$dialog"; }
eval "$(geometry_of "$dialog")"
for _ in 1 2 3; do
  xdotool windowfocus "$dialog"
  xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT - 58)) click 1
  xdotool key ctrl+a
  xdotool type --delay 10 "$picked"
  for _ in $(seq 1 50); do
    [ -n "$(popup)" ] && break
    sleep 0.1
  done
  xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT - 58)) click 1
  for _ in $(seq 1 50); do
    [ -z "$(popup)" ] && break
    sleep 0.1
  done
  xdotool key Return
  for _ in $(seq 1 50); do
    dialog_up || break
    sleep 0.1
  done
  dialog_up || break
done
wait_for_end third_exit
echo "third_hello $(grep -c 'Hello, world!' "$out/run.log")"
