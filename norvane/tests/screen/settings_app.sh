#!/usr/bin/env bash
# Starts the launcher without an address on the current X display and opens "Settings..." from
# the main menu; back on the login page's tab, "Settings..." again; then saves refused values
# (a port "20abc", a start page "htp://x" and "javascript:alert(1)"), an empty start page, and
# "BLANK" (the keyword in capitals), after a click on
# the local debugger's box, greyed out while the debugger's switch is off, and the switch
# ticked and cleared again; changes the port without saving it and saves a long start page
# that is refused; closes the settings' tab by its close box with those changes not saved,
# which asks: Escape keeps the tab, Yes with the start page refused keeps it saying why, and Yes
# once the start page is "Blank" saves and closes it; then starts the launcher again and, from
# the blank page, opens the login
# page through "Settings...". Reports one "key value" line each: the settings pages loaded
# after the first and the second "Settings...", the page's band and the window's size, whether
# the settings page came to the front again, the local debugger's caption after each click,
# what each save showed (on the page and in the log) and left in the user's settings file, what
# the change after it said, and the pages that the next start ran. Every wait is bounded.
#   settings_app.sh PROGRAM OUT_DIR USER_SETTINGS_FILE
set -u
program=$1 out=$2 settings=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

# Waits until the launcher's log holds $1 at least $2 times (five seconds at most); prints how
# often it does.
wait_for_log() {
  for _ in $(seq 1 50); do
    [ "$(grep -ac -- "$1" "$out/run.log")" -ge "$2" ] && break
    sleep 0.1
  done
  grep -ac -- "$1" "$out/run.log"
}
settings_pages='Load from file - [^ ]*/settings\.jex$'
login_pages='Load from file - [^ ]*/login\.jex$'
# The main window's own "Menu" button, at the tab bar's right end.
main_menu() {
  eval "$(geometry_of "$win")"
  choose_menu_item $((X + WIDTH - 12)) $((Y + 14)) "$1"
}
# The message line (20, 330, ...) in red ("red") or not ("plain"), waited for five seconds at
# most; prints what it shows then.
wait_for_message() {
  local shown=""
  for _ in $(seq 1 50); do
    dump_screen "$out/message.xwd"
    found=$(red_in "$out/message.xwd" $((y0 + 328)) $((x0 + 16)) $((x0 + 624)) $((y0 + 376)))
    shown=$([ "$found" = none ] && echo plain || echo red)
    [ "$shown" = "$1" ] && break
    sleep 0.1
  done
  echo "$shown"
}
# Types $3 over the text of the field at ($1, $2) of the page.
type_into() {
  xdotool windowfocus "$win"
  xdotool mousemove $((x0 + $1)) $((y0 + $2)) click 1
  xdotool key ctrl+a
  if [ -n "$3" ]; then xdotool type --delay 10 "$3"; else xdotool key BackSpace; fi
}
# The Save button (520, 284, 100 x 28).
save() { xdotool mousemove $((x0 + 570)) $((y0 + 298)) click 1; }
# The user's settings file's line of the key $1 (the last part of its name), or "none".
stored() { grep -a "$1=" "$settings" 2>/dev/null || echo none; }

start_login_page "$program" "$out/login.xwd" band || exit 0
# "Settings..." is the menu's third item; the login page's menu button is at the band's right
# end.
choose_menu_item $((x1 - 21)) $((y0 + 22)) 3
echo "first $(wait_for_log "$settings_pages" 1)"
# The caption of the Save button shows while the settings page is in front.
save_dark() { dump_screen "$out/front.xwd"; dark "$out/front.xwd" 524 288 616 308; }
for _ in $(seq 1 50); do [ "$(save_dark)" -ge 20 ] && break; sleep 0.1; done
echo "settings_band $(probe "$out/front.xwd" "$page_band")"
eval "$(geometry_of "$win")"
echo "window_size $WIDTH $HEIGHT"
# The page's white reaches the bottom of the tab (above the status bar of 22 rows), below
# the form's own fields.
echo "bottom $(echo "pixel $((x0 + 300)) $((Y + HEIGHT - 30))" | /usr/bin/python3 "$here/xwd_probe.py" "$out/front.xwd")"
xdotool windowfocus "$win"
xdotool key ctrl+Prior
for _ in $(seq 1 50); do [ "$(save_dark)" -lt 5 ] && break; sleep 0.1; done
echo "behind $(save_dark)"
main_menu 3
for _ in $(seq 1 50); do [ "$(save_dark)" -ge 20 ] && break; sleep 0.1; done
echo "front $(save_dark)"
echo "second $(wait_for_log "$settings_pages" 1)"

# The local debugger's box (20, 200) depends on the debugger's switch (20, 130): greyed out
# (its caption not dark) while the switch is off, so that a click on it ticks nothing; dark
# once the switch is ticked; greyed out again when it is cleared.
local_dark() { dump_screen "$out/local.xwd"; dark "$out/local.xwd" 40 204 400 222; }
# Clicks the box at ($1, $2) of the page once the launcher rests, and waits for the local box's
# caption to be dark ($3 "dark") or not ("grey"), five seconds at most; prints its dark pixels.
click_and_see() {
  wait_for_rest
  xdotool windowfocus "$win"
  xdotool mousemove $((x0 + $1)) $((y0 + $2)) click 1
  local seen
  for _ in $(seq 1 50); do
    seen=$(local_dark)
    { [ "$3" = dark ] && [ "$seen" -ge 50 ]; } || { [ "$3" = grey ] && [ "$seen" -lt 10 ]; } && break
    sleep 0.1
  done
  echo "$seen"
}
echo "local_off $(local_dark)"
echo "local_clicked $(click_and_see 30 213 grey)"
echo "local_on $(click_and_see 30 143 dark)"
echo "local_off_again $(click_and_see 30 143 grey)"

# The port (180, 160, 100 x 28) refused: nothing is stored.
type_into 230 174 20abc
save
echo "port_refused $(wait_for_message red)"
echo "port_refused_port $(stored port)"
echo "port_refused_start $(stored startup_url)"
# A good port and an empty start page: both stored, the start page as "login".
type_into 230 174 20000
type_into 300 100 ""
save
echo "empty_saved $(wait_for_message plain)"
for _ in $(seq 1 50); do grep -q 'startup_url=login' "$settings" 2>/dev/null && break; sleep 0.1; done
echo "empty_start $(stored startup_url)"
echo "empty_port $(stored port)"
# A start page the login page refuses (20, 86, 600 x 28): the stored one stays.
type_into 300 100 htp://x
save
echo "start_refused $(wait_for_message red)"
echo "start_refused_start $(stored startup_url)"
type_into 300 100 'javascript:alert(1)'
save
echo "script_refused $(wait_for_message red)"
echo "script_refused_start $(stored startup_url)"
type_into 300 100 BLANK
save
saved=no
for _ in $(seq 1 50); do
  grep -q 'startup_url=blank' "$settings" 2>/dev/null && { saved=yes; break; }
  sleep 0.1
done
echo "saved $saved"
echo "local_stored $(stored local_enabled)"
# The empty start page's save and this one, each said in the log too.
echo "saved_said $(wait_for_log 'settings: Saved\.' 2)"
# A change after the save: the line no longer says it is saved, and nothing is stored.
not_saved='settings: Not saved yet\. '
before=$(grep -ac -- "$not_saved" "$out/run.log")
type_into 230 174 20001
echo "changed_said $(($(wait_for_log "$not_saved" $((before + 1))) - before))"
echo "changed_port $(stored port)"
# A start page refused for a reason that names it, too long for a line (20, 330, ...): the
# message wraps within the page, red from its first line to its last.
type_into 300 100 "http://a b/$(printf 'a%.0s' $(seq 1 300)).jex"
save
wait_for_message red > /dev/null
wait_for_rest
dump_screen "$out/long_refused.xwd"
echo "long_refused $(red_in "$out/long_refused.xwd" $((y0 + 328)) "$x0" "$x1" $((y0 + 540)))"
echo "long_refused_said $(wait_for_log 'settings: Start page: A web or file address holds no blanks' 1)"

# The settings' tab (the current one) closed by its close box, at the right end of its title:
# with the changes not saved, a box asks. Prints "yes" once it shows, "no" when none shows
# within five seconds.
close_tab() {
  wait_for_rest
  dump_screen "$out/tabs.xwd"
  local right
  read -r _ _ right _ <<< "$(current_tab "$out/tabs.xwd")"
  xdotool windowfocus "$win"
  xdotool mousemove $((right - 12)) 15 click 1
  local box=""
  for _ in $(seq 1 50); do
    box=$(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | grep -vx "$win" | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] && echo yes || echo no
}
# "yes" while the settings' actor runs (no more actors ended than $1) and their Save shows.
settings_up() {
  wait_for_rest
  [ "$(grep -ac 'ActorContext : shutdown OK' "$out/run.log")" -eq "$1" ] && [ "$(save_dark)" -ge 20 ] && echo yes ||
    echo no
}
ended=$(grep -ac 'ActorContext : shutdown OK' "$out/run.log")
echo "close_asked $(close_tab)"
xdotool key Escape
echo "close_escaped $(settings_up "$ended")"
echo "close_asked_again $(close_tab)"
xdotool key Return
echo "close_refused $(settings_up "$ended")"
echo "close_refused_port $(stored port)"
type_into 300 100 Blank
echo "close_asked_last $(close_tab)"
xdotool key Return
for _ in $(seq 1 50); do grep -q 'port=20001' "$settings" 2>/dev/null && break; sleep 0.1; done
echo "close_saved_start $(stored startup_url)"
echo "close_saved_port $(stored port)"
echo "close_closed $([ "$(wait_for_log 'ActorContext : shutdown OK' $((ended + 1)))" -gt "$ended" ] && echo yes || echo no)"
echo "keyword_said $(wait_for_log 'settings: Saved. The start page is "blank".' 2)"
kill "$pid"
wait "$pid" 2>/dev/null

# The blank page; "Settings..." and its "Open the login page" (240, 284, 160 x 28).
start_program "$program" ""
echo "restart $(wait_for_log 'Load from file - [^ ]*/blank\.jex$' 1)"
[ -n "$win" ] || exit 0
main_menu 3
wait_for_log "$settings_pages" 1 > /dev/null
found=$(wait_for_box "$out/blank_settings.xwd" "$page_band")
read -r x0 y0 _ _ <<< "$found"
[ "$found" != none ] || exit 0
xdotool windowfocus "$win"
xdotool mousemove $((x0 + 320)) $((y0 + 298)) click 1
echo "login_from_blank $(wait_for_log "$login_pages" 1)"
