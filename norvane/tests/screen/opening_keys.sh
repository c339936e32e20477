#!/usr/bin/env bash
# Starts the launcher without an address on the current X display and types into the login
# page the address of a script whose server accepts the request and never answers, then types
# on while the tab says "Opening ...", as a person who gives up on it and types another address
# would: a blank, the address of next.jex with a letter too many, BackSpace and Return. One "key
# value" line each: the tab still says what it opens and the server still holds the request
# (the blank and Return pressed nothing); Tab then a blank press Cancel, and the page comes back
# with the keyboard in its field, which holds what was typed in place of the address, as typing
# over it after a failure does: Return on it opens next.jex ("typed_asked"). Every wait is
# bounded.
#   opening_keys.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

login_page_on_silent_server "$program"

open_silent_address /typed.jex
wait_for_rest
xdotool key space
xdotool type --delay 2 -- "http://127.0.0.1:$port/next.jexx"
xdotool key BackSpace Return
wait_for_rest
echo "still_opening $(wait_for_opening "$out/typed.xwd")"
echo "closed_before_cancel $(grep -cxF "closed /typed.jex" "$out/silent.log")"

xdotool key Tab space
echo "back $(wait_for_box "$out/back.xwd" "$page_band")"
echo "connection_closed $(server_saw "closed /typed.jex")"
wait_for_rest
xdotool key Return
echo "typed_asked $(server_saw "request /next.jex")"
echo "typed_opening $(wait_for_opening "$out/next.xwd")"
close_window "$win"
wait_for_end exit
