# Shared by the screen scripts, sourced after they set $here and $out: dumping the screen and
# reading the dumps, and starting the launcher and finding its window. Every wait is bounded.

# Dumps what the screen shows into $1 (xwd format).
dump_screen() { /usr/bin/python3 "$here/screen_dump.py" "$1"; }

# The client area of the window $1 as "X=.. Y=.. WIDTH=.. HEIGHT=.." lines, for eval: where it
# stands on the screen, also inside a window manager's frame (which xdotool's geometry misplaces
# by the frame's border).
geometry_of() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "X=" $2 + 0} /Absolute upper-left Y/ {print "Y=" $2 + 0}
    /^ *Width/ {print "WIDTH=" $2 + 0} /^ *Height/ {print "HEIGHT=" $2 + 0}'
}

probe() { echo "box $2" | /usr/bin/python3 "$here/xwd_probe.py" "$1"; }

# Prints "yes" once the file $1 holds a line that the extended pattern $2 matches, "no" after
# ten seconds.
seen_in() {
  for _ in $(seq 1 100); do
    grep -aqE -- "$2" "$1" 2>/dev/null && { echo yes; return; }
    sleep 0.1
  done
  echo no
}

# The dark pixels of the box ($2, $3) to ($4, $5) of the page whose corner is ($x0, $y0), in the
# dump $1.
dark() { echo "dark $(($2 + x0)) $(($3 + y0)) $(($4 + x0)) $(($5 + y0))" | /usr/bin/python3 "$here/xwd_probe.py" "$1"; }

# The box of the current tab's white face on the tab bar's fourth row of the screen in the dump
# $1, or "none".
current_tab() { echo "below 255 255 255 4 0 0 799 4" | /usr/bin/python3 "$here/xwd_probe.py" "$1"; }

# Dumps the screen into $1 until the current tab is wider than $2 pixels (five seconds at most);
# prints its box, or the last one seen.
wait_for_tab_wider() {
  local tab=none left right
  for _ in $(seq 1 50); do
    dump_screen "$1"
    tab=$(current_tab "$1")
    [ "$tab" != none ] && read -r left _ right _ <<< "$tab" && [ $((right - left)) -gt "$2" ] && break
    sleep 0.1
  done
  echo "$tab"
}

# Dumps the screen into $1 until pixels of the colour $2 show ($3 seconds, five unless given, at
# most); prints their box or "none".
wait_for_box() {
  local found=none
  for _ in $(seq 1 $((${3:-5} * 10))); do
    dump_screen "$1"
    found=$(probe "$1" "$2")
    [ "$found" != none ] && break
    sleep 0.1
  done
  echo "$found"
}

# The box of the messages' red (192 0 0) in the dump $1 at or below the row $2, within the
# columns $3 to $4 and down to the row $5; "none" when there is none.
red_in() { echo "below 192 0 0 $2 60 $3 $4 $5" | /usr/bin/python3 "$here/xwd_probe.py" "$1"; }

# Dumps the screen into $1 until red_in with the same arguments finds a box (five seconds at
# most); prints it or "none".
wait_for_red() {
  local found=none
  for _ in $(seq 1 50); do
    dump_screen "$1"
    found=$(red_in "$@")
    [ "$found" != none ] && break
    sleep 0.1
  done
  echo "$found"
}

# Runs the launcher $1 on the script $2 (none when $2 is empty) into $out/run.log, with the
# options of the array $launcher_options first when the caller set it; sets $pid, and $win to
# its first visible window (empty when none shows in thirty seconds: a loaded machine starts
# slowly), and prints "window ID" or "window none".
start_program() {
  QT_QPA_PLATFORM=xcb "$1" ${launcher_options[@]+"${launcher_options[@]}"} ${2:+"$2"} > "$out/run.log" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 1 300); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  echo "window ${win:-none}"
}

# Prints the id of the first visible window whose name matches $1, waiting five seconds at
# most; empty when none shows.
wait_for_named_window() {
  local found=""
  for _ in $(seq 1 50); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# Starts the launcher as start_program does, ends it when the calling script ends, and waits
# for pixels of the colour $5, dumping the screen into $3: prints "$4 BOX" and sets $x0 and $y0
# to their box's first corner, $x1 and $y1 to its last. Fails when no window or no such pixels
# show.
start_with_colour() {
  start_program "$1" "$2"
  trap 'kill "$pid" 2>/dev/null' EXIT
  [ -n "$win" ] || return 1
  local found
  found=$(wait_for_box "$3" "$5")
  echo "$4 $found"
  [ "$found" != none ] || return 1
  read -r x0 y0 x1 y1 <<< "$found"
}

# start_with_colour for the green mark the screen scripts put at their form's corner: prints
# "green BOX".
start_with_mark() { start_with_colour "$1" "$2" "$3" green "0 255 0"; }

# The dark blue band across the top of the runtime's own pages (the login page, the settings).
page_band="31 58 95"

# start_with_colour for the login page of the launcher $1 started without an address, the
# screen dumped into $2: prints "$3 BOX" of the page's band.
start_login_page() { start_with_colour "$1" "" "$2" "$3" "$page_band"; }

# Opens "Settings..." from the login page started with start_login_page (the third item of the
# menu whose button is at its band's right end) once the launcher rests, and waits thirty seconds
# at most until the settings are in front: their Save caption (520, 284) shows in the screen
# dumped into $out/front.xwd.
open_settings() {
  wait_for_rest
  choose_menu_item $((x1 - 21)) $((y0 + 22)) 3
  for _ in $(seq 1 300); do
    dump_screen "$out/front.xwd"
    [ "$(dark "$out/front.xwd" 524 288 616 308)" -ge 20 ] && break
    sleep 0.1
  done
}

# Waits ten seconds at most for the launcher to end and prints "$1 STATUS", or ends it and
# prints "$1 running".
wait_for_end() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$1 running"
    kill "$pid"
  else
    wait "$pid"
    echo "$1 $?"
  fi
}

# Prints "stays yes" when the dump of an error has ended, the window $win is still shown and no
# actor of the run said it stops, else "stays no"; then closes the window as a person does and
# prints "exit STATUS" (wait_for_end).
stays_then_closed() {
  if grep -q "Dump : succeeded" "$out/run.log" && xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$win" &&
    ! grep -q "Actor : is stopping now" "$out/run.log"; then
    echo "stays yes"
  else
    echo "stays no"
  fi
  /usr/bin/python3 "$here/close_window.py" "$win"
  wait_for_end exit
}

# The processor time (in ticks) that the launcher's threads have used, and whether one of them
# runs or waits for a processor. (A thread's name, in brackets, may hold spaces: the fields are
# read after it.)
used_ticks() { cat /proc/"$pid"/task/*/stat 2>/dev/null | sed 's/^.*) //' | awk '{t += $12 + $13} END {print t + 0}'; }
running() { cat /proc/"$pid"/task/*/stat 2>/dev/null | sed 's/^.*) //' | awk '$1 == "R" {r = 1} END {exit !r}'; }

# Waits ten seconds at most until the launcher rests: none of its threads runs or waits for a
# processor and it used no more than a caret's blink over a moment. The runtime drops input
# stamped while one of its handlers runs long (such input is stale), so on a loaded machine a
# walk types only into a launcher at rest.
wait_for_rest() {
  local end=$((SECONDS + 10)) before after
  before=$(used_ticks)
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    after=$(used_ticks)
    [ $((after - before)) -le 2 ] && ! running && return
    before=$after
  done
}

# Types $1 over the text of the login page's address field and presses Return, once the launcher
# rests; $type_delay milliseconds between keys (2 unless the walk sets it).
open_typed() {
  wait_for_rest
  xdotool windowfocus "$win"
  xdotool mousemove $((x0 + 230)) $((y0 + 100)) click 1
  xdotool key ctrl+a BackSpace
  [ -n "$1" ] && xdotool type --delay "${type_delay:-2}" -- "$1"
  xdotool key Return
}

# Prints a visible window of the launcher other than $win once one shows (five seconds at
# most), or nothing.
other_window() {
  local other=""
  for _ in $(seq 1 50); do
    other=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | head -1)
    [ -n "$other" ] && break
    sleep 0.1
  done
  echo "$other"
}

# Waits for the box the launcher opens over $win (a message box or an error's), its other
# window, thirty seconds at most on a loaded machine: sets $box, empty when none shows, and the
# box's corners $bx0 $by0 $bx1 $by1.
find_box() {
  box=""
  for _ in $(seq 1 6); do
    box=$(other_window)
    [ -n "$box" ] && break
  done
  [ -n "$box" ] || return 1
  eval "$(geometry_of "$box")"
  bx0=$X by0=$Y bx1=$((X + WIDTH - 1)) by1=$((Y + HEIGHT - 1))
}

# The dark pixels of the screen's box ($1, $2) to ($3, $4) in $out/box.xwd.
dark_on_screen() { echo "dark $1 $2 $3 $4" | /usr/bin/python3 "$here/xwd_probe.py" "$out/box.xwd"; }

# Dumps the screen into $out/box.xwd until the box that find_box found shows more than $1 dark
# (text) pixels, ten seconds at most; prints how many it shows.
wait_for_box_text() {
  local text=0
  for _ in $(seq 1 100); do
    dump_screen "$out/box.xwd"
    text=$(dark_on_screen "$bx0" "$by0" "$bx1" "$by1")
    [ "$text" -gt "$1" ] && break
    sleep 0.1
  done
  echo "$text"
}

# Clicks at ($1, $2) on the window $win, where a button pops a menu up, and chooses the menu's
# $3-th item by key.
choose_menu_item() {
  xdotool windowfocus "$win"
  xdotool mousemove "$1" "$2" click 1
  for _ in $(seq 1 "$3"); do xdotool key Down; done
  xdotool key Return
}

# Serves the folder $1 with Python's HTTP server on 127.0.0.1; sets $server to its process and
# $port to its port (empty when it does not come up in five seconds). The caller ends it.
serve_folder() {
  /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" > "$out/server.log" 2>&1 &
  server=$!
  port=""
  for _ in $(seq 1 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$out/server.log" | head -1)
    [ -n "$port" ] && break
    sleep 0.1
  done
}

# Serves the folder $1 (serve_folder) and starts the login page of the launcher $2
# (start_login_page: the screen dumped into $3, its band reported as "$4 BOX"), both ended when
# the walk ends; prints "port PORT". Ends the walk when the server or the page does not come up.
serve_and_start_login_page() {
  serve_folder "$1"
  [ -n "$port" ] || { echo "port none"; kill "$server"; exit 0; }
  echo "port $port"
  start_login_page "$2" "$3" "$4" || { kill "$server"; exit 0; }
  trap 'kill "$pid" "$server" 2>/dev/null' EXIT
}

# Dumps the screen into $1 until pixels of the colour $2 show (thirty seconds at most: a web
# engine's first page takes a while on a loaded machine); prints their box or "none".
wait_long_for_box() {
  local found=none
  for _ in $(seq 1 6); do
    found=$(wait_for_box "$1" "$2")
    [ "$found" != none ] && break
  done
  echo "$found"
}

# Runs the launcher $1 on the script $2, prints the box of the colour $3 once it shows or
# "none", the last screen dumped into $4, and ends the launcher.
run_and_find() {
  start_program "$1" "$2" > /dev/null
  local found=none
  [ -n "$win" ] && found=$(wait_long_for_box "$4" "$3")
  echo "$found"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# Serves a print stream's folder $1 below $out/site with Python's HTTP server, its first piece
# the file $2 (none when $2 is empty); prints "port PORT" (or "port none" and ends the script)
# and ends the server when the script ends.
serve_print_stream() {
  mkdir -p "$out/site/$1"
  [ -n "$2" ] && cp "$2" "$out/site/$1/00000001.pss"
  serve_folder "$out/site"
  trap 'kill "$server" 2>/dev/null' EXIT
  echo "port ${port:-none}"
  [ -n "$port" ] || exit 0
}

# Dumps the screen into $1 until the red (192 0 0) of the print-stream page's message shows
# within the box $2 (a "below" probe's rows and columns: TOP REACH LEFT RIGHT BOTTOM), sixty
# seconds into the script at most (the page tries a missing piece four times, five seconds
# apart); prints its box or "none".
wait_for_stream_message() {
  local message=none
  until [ "$SECONDS" -ge 60 ]; do
    dump_screen "$1"
    message=$(echo "below 192 0 0 $2" | /usr/bin/python3 "$here/xwd_probe.py" "$1")
    [ "$message" != none ] && break
    sleep 0.1
  done
  echo "$message"
}

