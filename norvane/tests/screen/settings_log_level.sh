#!/usr/bin/env bash
# Opens "Settings..." from the login page's menu on the current X display, where the user's
# settings file already holds the log level "e", and reports one "key value" line each: the
# page's band, the box of the caption that the log level's list shows, and what the user's
# settings file holds after choosing "Warning (w)" from the list
# and Save, then the first entry (the launcher's default) and Save. Every wait is bounded.
#   settings_log_level.sh PROGRAM OUT_DIR USER_SETTINGS_FILE
set -u
program=$1 out=$2 settings=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# The level's list (300, 240, 220 x 28): opened with a click, its entry $1 (0 the first) chosen.
# Input goes to a launcher at rest (a loaded machine's launcher drops input stamped while one of
# its handlers ran long), and the keys to the list once it shows.
choose_level() {
  local before
  before=$(windows)
  wait_for_rest
  xdotool windowfocus "$win"
  xdotool mousemove $((x0 + 410)) $((y0 + 254)) click 1
  for _ in $(seq 1 300); do
    [ "$(windows)" -gt "$before" ] && break
    sleep 0.1
  done
  wait_for_rest
  xdotool key Home
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
}
# Save, then the settings file's log level line ("level=..."), or what it is after thirty seconds
# ("none" when there is none).
save_and_read() {
  wait_for_rest
  xdotool mousemove $((x0 + 570)) $((y0 + 298)) click 1
  local line=none
  for _ in $(seq 1 300); do
    line=$(grep -a '^log\\level=' "$settings" 2>/dev/null | sed 's/^log.//' || echo none)
    [ -n "$line" ] || line=none
    [ "$line" = "level=$1" ] && break
    sleep 0.1
  done
  echo "$line"
}

start_login_page "$program" "$out/login.xwd" band || exit 0
open_settings
wait_for_rest
dump_screen "$out/front.xwd"
# The list's face (302 to 498 across, 244 to 264 down) shows the stored level's caption: the
# box of its text, "Error (e)" shorter than the default's "The launcher's default".
echo "shown $(echo "below 0 0 0 $((y0 + 244)) 60 $((x0 + 302)) $((x0 + 498)) $((y0 + 264))" | /usr/bin/python3 "$here/xwd_probe.py" "$out/front.xwd")"
choose_level 4
echo "warning_saved $(save_and_read w)"
choose_level 0
echo "default_saved $(save_and_read "")"
