#!/usr/bin/env bash
# Types into the login page, on the current X display, an address too long for the message
# line's two lines (a missing file of a long name) and then a short one that is refused.
# Reports one "key value" line each: the box of the long message's red, the dark pixels of the
# list's title in the rows just below it, and the box of the short message's red. Every wait is
# bounded.
#   login_long_message.sh PROGRAM OUT_DIR LONG_ADDRESS
set -u
program=$1 out=$2 long=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0

open_typed "$long"
# Red from the message line down to the window's bottom; once it shows, its lines may still be
# coming: the box is read again once the launcher rests.
wait_for_red "$out/long.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 700)) > /dev/null
wait_for_rest
dump_screen "$out/long.xwd"
message=$(red_in "$out/long.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 700)))
echo "long_message $message"
if [ "$message" != none ]; then
  read -r _ _ _ bottom <<< "$message"
  echo "title_below $(dark "$out/long.xwd" 20 $((bottom + 2 - y0)) 400 $((bottom + 22 - y0)))"
fi

open_typed ""
echo "short_message $(wait_for_red "$out/short.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 700)))"
