#!/usr/bin/env bash
# Starts the launcher without an address on the current X display, opens "Settings..." from the
# main menu twice, types "blank" as the start page and saves, then starts the launcher again.
# Reports one "key value" line each: the settings pages loaded after the first and the second
# "Settings...", whether the running one was told to come to the front, whether the user's
# settings file took the start page, and whether the next start ran the blank page. Every wait
# is bounded.
#   settings_app.sh PROGRAM OUT_DIR USER_SETTINGS_FILE
set -u
program=$1 out=$2 settings=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"
band="31 58 95"

# Waits five seconds at most until the launcher's log holds $1; prints "yes" or "no".
wait_for_log() {
  for _ in $(seq 1 50); do
    grep -aq -- "$1" "$out/run.log" && { echo yes; return; }
    sleep 0.1
  done
  echo no
}
pages() { grep -ac 'Load from file - [^ ]*/settings\.jex$' "$out/run.log"; }

start_with_colour "$program" "" "$out/login.xwd" band "$band" || exit 0
# "Settings..." is the menu's third item; the login page's menu button is at the band's right end.
choose_menu_item $((x0 + 618)) $((y0 + 22)) 3
wait_for_log 'Load from file - [^ ]*/settings\.jex$' > /dev/null
echo "first $(pages)"
# The settings page pops no menu up: the main window's own "Menu" button, at the tab bar's
# right end, does.
eval "$(xdotool getwindowgeometry --shell "$win")"
choose_menu_item $((X + WIDTH - 12)) $((Y + 14)) 3
echo "awakened $(wait_for_log 'settings: awaken')"
echo "second $(pages)"

# The start page field (20, 86, 600 x 28) and the Save button (520, 244, 100 x 28).
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 300)) $((y0 + 100)) click 1
xdotool key ctrl+a
xdotool type --delay 10 blank
xdotool mousemove $((x0 + 570)) $((y0 + 258)) click 1
saved=no
for _ in $(seq 1 50); do
  grep -q 'startup_url=blank' "$settings" 2>/dev/null && { saved=yes; break; }
  sleep 0.1
done
echo "saved $saved"
kill "$pid"
wait "$pid" 2>/dev/null

start_program "$program" ""
echo "restart $(wait_for_log 'Load from file - [^ ]*/blank\.jex$')"
