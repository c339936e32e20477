#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, where the user's start page
# cannot be opened, and opens it again the ways a user does: the main menu's "New Tab" and
# "New Window" and the page's own "+" button. Each time the login page takes its tab, saying
# why. Then closes every window as a window manager asks. Reports one "key value" line each:
# the first page's band, the login pages loaded and the program's visible windows after each
# road (an error box would be a window more), the message line's red in the new window, and the
# program's exit status once its windows are closed. Every wait is bounded.
#   start_page_fallbacks.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0

pages() { grep -ac 'Load from file - [^ ]*/login\.jex$' "$out/run.log"; }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# Waits five seconds at most until $1 login pages ran, printing how many did, and how many
# windows show then.
wait_for_pages() {
  for _ in $(seq 1 50); do
    [ "$(pages)" -ge "$1" ] && break
    sleep 0.1
  done
  echo "$(pages) $(windows)"
}
# The page's menu button at the band's right end (28 x 28, 8 from its top and right end).
choose() { choose_menu_item $((x1 - 21)) $((y0 + 22)) "$1"; }
message() { wait_for_red "$out/$1.xwd" $((y0 + 114)) $((x0 + 16)) $((x1 - 16)) $((y0 + 150)); }

echo "start $(wait_for_pages 1)"
echo "start_message $(message start)"
choose 1
echo "new_tab $(wait_for_pages 2)"
echo "new_tab_message $(message new_tab)"
# The page's own "+" (28 x 28, 72 from the band's right end).
xdotool windowfocus "$win"
xdotool mousemove $((x1 - 57)) $((y0 + 22)) click 1
echo "plus $(wait_for_pages 3)"
echo "plus_message $(message plus)"
choose 2
echo "new_window $(wait_for_pages 4)"
# The new window shows the login page at the same place as the first, over it.
second=$(other_window)
echo "new_window_message $(message new_window)"
# Closed as a user closes them: the new window, then the first.
[ -n "$second" ] && /usr/bin/python3 "$here/close_window.py" "$second"
for _ in $(seq 1 50); do
  [ "$(windows)" -le 1 ] && break
  sleep 0.1
done
/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_end exit
