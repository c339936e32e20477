#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, then opens "New Tab" and
# "New Window" from the main menu that the login page's menu button pops up, and reports one
# "key value" line each: the page's band, the number of login pages loaded and of the
# program's visible windows after each, and the band's box once the new window shows. Every
# wait is bounded.
#   main_menu.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0

pages() { grep -ac 'Load from file - [^ ]*/login\.jex$' "$out/run.log"; }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# Waits five seconds at most until $1 login pages ran and $2 windows show; prints both.
wait_for() {
  for _ in $(seq 1 50); do
    [ "$(pages)" -ge "$1" ] && [ "$(windows)" -ge "$2" ] && break
    sleep 0.1
  done
  echo "$(pages) $(windows)"
}
# The menu button at the band's right end (28 x 28, 8 from the band's top and right end).
choose() { choose_menu_item $((x1 - 21)) $((y0 + 22)) "$1"; }

echo "start $(wait_for 1 1)"
choose 1
echo "new_tab $(wait_for 2 1)"
choose 2
echo "new_window $(wait_for 3 2)"
