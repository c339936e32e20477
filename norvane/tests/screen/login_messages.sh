#!/usr/bin/env bash
# Types addresses that cannot be opened into the login page on the current X display: from
# Python's HTTP server serving FOLDER, a script it does not have and the folder itself (a
# directory listing); from the disk, a missing file and the scripts of FOLDER that throw at
# their start and that do not compile. After each, the page's message line shows in red and the
# page logs what it says. Then closes the window as a window manager asks. Reports one
# "key value" line each: the server's port, "message_N shown" or "message_N none", and the
# program's exit status; the launcher's log holds the page's messages. Every wait is bounded.
#   login_messages.sh PROGRAM OUT_DIR FOLDER
set -u
program=$1 out=$2 folder=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

serve_and_start_login_page "$folder" "$program" "$out/first.xwd" band

said() { grep -ac 'DbgL .* login page: ' "$out/run.log"; }

n=0
for address in "http://127.0.0.1:$port/missing.jex" "http://127.0.0.1:$port/" /nowhere/missing.jex \
  "$folder/throws.jex" "$folder/syntax.jex"; do
  n=$((n + 1))
  open_typed "$address"
  shown=none
  for _ in $(seq 1 100); do
    [ "$(said)" -ge "$n" ] && { shown=shown; break; }
    sleep 0.1
  done
  [ "$(wait_for_red "$out/message_$n.xwd" $((y0 + 114)) $((x0 + 16)) $((x1 - 16)) $((y0 + 150)))" = none ] &&
    shown=none
  echo "message_$n $shown"
done
/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
