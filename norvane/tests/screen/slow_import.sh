#!/usr/bin/env bash
# Starts the launcher on the current X display with an archive to import (-import) whose server
# accepts the request and never answers, one "key value" line each: the tab says what it opens
# while the start script is not asked for yet; the main menu opens and its "New Tab" opens a
# login page, which imports the same archive first and says so in its tab; the first tab's
# Cancel takes it away and the server sees its connection closed, the second tab still waiting;
# the window's close box then ends the program, the server seeing both connections closed, and
# its exit status says the start failed. Then once more in compatibility mode, the compatibility archive of the settings file
# COMPAT_SETTINGS on the same server: its tab says so too, and its Cancel ends the program.
# Every wait is bounded.
#   slow_import.sh PROGRAM OUT_DIR COMPAT_PROGRAM COMPAT_SETTINGS SCRIPT
set -u
program=$1 out=$2 compat_program=$3 compat_settings=$4 script=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"
. "$here/opening_lib.sh"

serve_silently
launcher_options=(-import "http://127.0.0.1:$port/lib.vesk")
start_on_silent_server "$program" /app.jex /lib.vesk

choose_main_menu_item 1 | sed 's/^menu/menu_for_tab/'
echo "new_tab_asked $(server_saw_times "request /lib.vesk" 2)"
echo "new_tab_opening $(wait_for_opening "$out/new_tab.xwd")"
# While the archive is on its way its start script is not asked for.
echo "start_script_asked $(grep -cxF "request /app.jex" "$out/silent.log")"

click_tab 1
wait_for_opening "$out/before_cancel.xwd" > /dev/null
click_cancel
echo "connection_closed $(server_saw "closed /lib.vesk")"
echo "left_opening $(wait_for_opening "$out/left.xwd")"
close_window "$win"
wait_for_end exit
echo "connections_closed $(server_saw_times "closed /lib.vesk" 2)"
echo "start_script_asked_at_all $(grep -cxF "request /app.jex" "$out/silent.log")"
cp "$out/run.log" "$out/import_run.log"

printf 'app.compatibility.library = "http://127.0.0.1:%s/jex_compat.vesk";\n' "$port" > "$compat_settings"
launcher_options=(-compatNorvaneV)
start_program "$compat_program" "$script"
[ -n "$win" ] || exit 0
window_geometry
echo "compat_asked $(server_saw "request /jex_compat.vesk")"
echo "compat_opening $(wait_for_opening "$out/compat.xwd")"
click_cancel
wait_for_end compat_exit
echo "compat_connection_closed $(server_saw "closed /jex_compat.vesk")"
