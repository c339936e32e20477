#!/usr/bin/env bash
# Starts the launcher on SCRIPT (a form without a title) on the current X display, then opens
# the login page beside it with the main menu's "New Tab". Reports one "key value" line each:
# the box of the current tab's white face on the tab bar's fourth row, for the script's tab
# ("app_tab", once wider than the launcher's name, five seconds at most) and then for the login
# page's ("login_tab"). Every wait is bounded.
#   tab_titles.sh PROGRAM OUT_DIR SCRIPT
set -u
program=$1 out=$2 script=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

start_program "$program" "$script"
trap 'kill "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
window_geometry
echo "app_tab $(wait_for_tab_wider "$out/app.xwd" 180)"

choose_main_menu_item 1 | sed 's/^menu/menu_for_tab/'
wait_for_box "$out/login.xwd" "$page_band" > /dev/null
echo "login_tab $(current_tab "$out/login.xwd")"
