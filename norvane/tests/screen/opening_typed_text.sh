#!/usr/bin/env bash
# Starts an input method (ibus, on the current X display, with the launcher's settings folder)
# and the launcher without an address through it, and types into the login page the address of
# a script whose server accepts the request and never answers; while the tab says "Opening ..."
# types on the address of another script there whose name is composed through the input method
# (U+00E9, with Control+Shift+U), a character outside the BMP and a paste of "PASTED", then
# presses Cancel (Tab, blank). One "key value" line each: whether ibus came up ("ibus"); whether
# the first address was given up ("cancelled") and the page came back ("back"); whether Return
# then opened what was typed, whole and in order ("typed_asked"), and whether Escape gave up on
# that one ("escaped"). Then the Open button is clicked on that address and a blank typed while
# it opens, which must press nothing once Escape brought the page back: how often the server was
# asked for it ("asked_times", once for Return and once for the click). Every wait is bounded.
#   opening_typed_text.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

# The daemon stays this walk's child: it ends when its parent does.
export IBUS_ADDRESS="unix:path=$out/ibus-bus" IBUS_ENABLE_CTRL_SHIFT_U=1
ibus-daemon --panel=disable --emoji-extension=disable --config=disable --address="$IBUS_ADDRESS" \
  < /dev/null > "$out/ibus.log" 2>&1 &
ibus=$!
ibus_up=no
for _ in $(seq 1 100); do
  ibus engine xkb:us::eng 2> /dev/null
  [ "$(ibus engine 2> /dev/null)" = xkb:us::eng ] && { ibus_up=yes; break; }
  sleep 0.2
done
echo "ibus $ibus_up"
[ "$ibus_up" = yes ] || { kill "$ibus"; exit 0; }
export QT_IM_MODULE=ibus
# Through ibus a shifted character typed 2 ms after the one before can come after the next one
# ("127.0.0.13:3893" for "127.0.0.1:33893" under load): every key here is typed as a person does.
type_delay=30

login_page_on_silent_server "$program"
trap 'kill "$pid" "$server" "$ibus" 2>/dev/null' EXIT

# "PASTED" on the clipboard, copied from the field.
wait_for_rest
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 230)) $((y0 + 100)) click 1
xdotool type --delay $type_delay PASTED
xdotool key ctrl+a ctrl+c
open_silent_address /typed.jex
wait_for_rest
xdotool type --delay $type_delay -- "http://127.0.0.1:$port/"
xdotool key --delay 30 ctrl+shift+u 0 0 e 9 space
xdotool type --delay 30 -- $'\U0001F600'
xdotool key --delay 30 ctrl+v
xdotool type --delay $type_delay .jex
xdotool key Tab space
echo "cancelled $(server_saw "closed /typed.jex")"
echo "back $(wait_for_box "$out/back.xwd" "$page_band")"
wait_for_rest
xdotool key Return
typed=/%C3%A9%F0%9F%98%80PASTED.jex
echo "typed_asked $(server_saw "request $typed")"
wait_for_opening "$out/typed.xwd" > /dev/null
xdotool key Escape
echo "escaped $(server_saw "closed $typed")"
wait_for_box "$out/again.xwd" "$page_band" > /dev/null
wait_for_rest

xdotool mousemove $((x0 + 488)) $((y0 + 100)) click 1
server_saw_times "request $typed" 2 > /dev/null
wait_for_opening "$out/clicked.xwd" > /dev/null
xdotool key space Escape
wait_for_box "$out/last.xwd" "$page_band" > /dev/null
wait_for_rest
echo "asked_times $(grep -cxF "request $typed" "$out/silent.log")"
close_window "$win"
wait_for_end exit
