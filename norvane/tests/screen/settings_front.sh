#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, opens "Settings..." from the
# main menu, then "New Window", whose window shows over the first, and "Settings..." in that new
# window's main menu. Reports one "key value" line each: the page's band, the settings pages loaded
# after the first and the second "Settings...", the program's visible windows, the dark pixels
# of the Save caption while the new window is in front ("behind") and after the second
# "Settings..." ("front"), and the window that has the keyboard then ("focus_first yes" when it
# is the first one). Every wait is bounded.
#   settings_front.sh PROGRAM OUT_DIR
set -u
program=$1 out=$2
here=$(dirname "$0")
. "$here/screen_lib.sh"

start_login_page "$program" "$out/login.xwd" band || exit 0
first=$win

settings_pages() { grep -ac 'Load from file - [^ ]*/settings\.jex$' "$out/run.log"; }
# The caption of the Save button (520, 284, 100 x 28) of a settings page in front.
save_dark() { dump_screen "$out/front.xwd"; dark "$out/front.xwd" 524 288 616 308; }
# The $1-th item of the main menu of the window $win, whose "Menu" button is at the tab bar's
# right end.
choose() {
  eval "$(geometry_of "$win")"
  choose_menu_item $((X + WIDTH - 12)) $((Y + 14)) "$1"
}

choose 3
for _ in $(seq 1 50); do [ "$(save_dark)" -ge 20 ] && break; sleep 0.1; done
echo "first $(settings_pages)"

choose 2
win=$(other_window)
[ -n "$win" ] || { echo "second_window none"; exit 0; }
echo "windows $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"
for _ in $(seq 1 50); do [ "$(save_dark)" -lt 5 ] && break; sleep 0.1; done
echo "behind $(save_dark)"

wait_for_rest
choose 3
for _ in $(seq 1 50); do [ "$(save_dark)" -ge 20 ] && break; sleep 0.1; done
echo "front $(save_dark)"
echo "second $(settings_pages)"
focused=no
for _ in $(seq 1 50); do
  at=$(xdotool getwindowfocus 2>/dev/null)
  [ "$at" = "$first" ] && { focused=yes; break; }
  sleep 0.1
done
echo "focus_first $focused"
