# Shared by the walks of addresses whose server accepts and never answers, sourced after
# screen_lib.sh: the silent server, the window's geometry, what a tab says while its script is
# on its way, and the main window's own buttons. Every wait is bounded.

# Starts silent_server.py; sets $server and $port and prints "port PORT", or prints "port none"
# and ends the walk when it does not come up in five seconds. The caller ends it. Given a named
# pipe ($1), the server answers what it holds with each status written into it (answer_held).
serve_silently() {
  /usr/bin/python3 -u "$here/silent_server.py" ${1:+"$1"} > "$out/silent.log" 2>&1 &
  server=$!
  port=""
  for _ in $(seq 1 50); do
    port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$out/silent.log" | head -1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "port none"; kill "$server"; exit 0; }
  echo "port $port"
}

# Has the server of serve_silently answer the requests it holds with the status $1 (or close
# them unanswered, "close"), through its pipe $2, and waits ten seconds at most until it has;
# prints "answered yes" or "answered no".
answer_held() {
  echo "$1" > "$2"
  for _ in $(seq 1 100); do
    grep -q "^answered " "$out/silent.log" && { echo "answered yes"; return; }
    sleep 0.1
  done
  echo "answered no"
}

# Starts the silent server (serve_silently) and the login page of the launcher $1
# (start_login_page: the screen dumped into $out/first.xwd, its band reported as "first_band
# BOX"), both ended when the walk ends, and sets the window's geometry; ends the walk when the
# page does not come up.
login_page_on_silent_server() {
  serve_silently
  start_login_page "$1" "$out/first.xwd" first_band || { kill "$server"; exit 0; }
  trap 'kill "$pid" "$server" 2>/dev/null' EXIT
  window_geometry
}

# Starts the launcher $1 on the path $2 of the silent server, to be ended with the server when
# the walk ends (start_program prints "window ID"; no window ends the walk); prints "asked yes"
# once the server has the request for the path $3 ($2 when not given), "asked no" after ten
# seconds, and "opening DARK" once the tab says what it opens.
start_on_silent_server() {
  start_program "$1" "http://127.0.0.1:$port$2"
  trap 'kill "$pid" "$server" 2>/dev/null' EXIT
  [ -n "$win" ] || exit 0
  window_geometry
  echo "asked $(server_saw "request ${3:-$2}")"
  echo "opening $(wait_for_opening "$out/opening.xwd")"
}

# Appends to the user's settings file $1 a start page of the path $2 on the silent server.
set_start_page() {
  mkdir -p "$(dirname "$1")"
  printf '[settings]\nlogin\\startup_url=http://127.0.0.1:%s%s\n' "$port" "$2" >> "$1"
}

# Prints "yes" once the silent server's log has the line $1 ("request PATH" or "closed PATH"),
# "no" after ten seconds.
server_saw() {
  for _ in $(seq 1 100); do
    grep -qxF "$1" "$out/silent.log" && { echo yes; return; }
    sleep 0.1
  done
  echo no
}

# Prints how often the silent server's log has the line $1 once it has it $2 times, or after ten
# seconds.
server_saw_times() {
  local count=0
  for _ in $(seq 1 100); do
    count=$(grep -cxF "$1" "$out/silent.log")
    [ "$count" -ge "$2" ] && break
    sleep 0.1
  done
  echo "$count"
}

# Types into the login page the address of the path $1 on the silent server, and prints "asked
# yes" once the server has the request ("asked no" after ten seconds) and "opening DARK" once the
# tab says what it opens.
open_silent_address() {
  open_typed "http://127.0.0.1:$port$1"
  echo "asked $(server_saw "request $1")"
  echo "opening $(wait_for_opening "$out/opening.xwd")"
}

# Sets $wx, $wy, $ww and $wh to the geometry of the window $win.
window_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(geometry_of "$win")"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

# The tab's "Opening ADDRESS ..." line, on white, 20 pixels in and 15 to 40 below the tab bar
# of the window at ($wx, $wy): the dark pixels of its text in the dump $1, or 0 when the tab
# shows something else there (a page's band is dark all over, and not white beside it).
opening_dark() {
  local beside
  beside=$(echo "pixel $((wx + ww - 40)) $((wy + 58))" | /usr/bin/python3 "$here/xwd_probe.py" "$1")
  if [ "$beside" != "255 255 255" ]; then
    echo 0
    return
  fi
  echo "dark $((wx + 20)) $((wy + 44)) $((wx + ww - 60)) $((wy + 70))" | /usr/bin/python3 "$here/xwd_probe.py" "$1"
}

# Dumps the screen into $1 until the tab says what it opens (ten seconds at most); prints the
# dark pixels of the line, or 0.
wait_for_opening() {
  local found=0
  for _ in $(seq 1 100); do
    dump_screen "$1"
    found=$(opening_dark "$1")
    [ "$found" -gt 50 ] && break
    sleep 0.1
  done
  echo "$found"
}

# Dumps the screen into $1 until the tab no longer says it (ten seconds at most); prints
# "gone" or "still".
wait_for_no_opening() {
  for _ in $(seq 1 100); do
    dump_screen "$1"
    [ "$(opening_dark "$1")" -le 50 ] && { echo gone; return; }
    sleep 0.1
  done
  echo still
}

# The tab's Cancel button (80 x 28, 20 pixels in, under the line).
click_cancel() {
  xdotool windowfocus "$win"
  xdotool mousemove $((wx + 60)) $((wy + 93)) click 1
}

# The "Menu" button at the right end of the window's tab bar: pops the main menu up and
# chooses its $1-th item by key. Prints "menu yes" once the menu showed, else "menu no".
choose_main_menu_item() {
  local before shown=no
  before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  xdotool windowfocus "$win"
  xdotool mousemove $((wx + ww - 19)) $((wy + 15)) click 1
  for _ in $(seq 1 50); do
    [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$before" ] && { shown=yes; break; }
    sleep 0.1
  done
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
  echo "menu $shown"
}

# Clicks the title of the window's $1-th tab (from 1; the tabs are 124 pixels wide).
click_tab() {
  xdotool windowfocus "$win"
  xdotool mousemove $((wx + 124 * $1 - 64)) $((wy + 15)) click 1
}

# The program's visible windows.
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

# Waits five seconds at most until the program shows $1 windows; prints how many it shows.
wait_for_windows() {
  for _ in $(seq 1 50); do
    [ "$(windows)" -eq "$1" ] && break
    sleep 0.1
  done
  windows
}

# Asks the window $1 to close, as a window manager does.
close_window() { /usr/bin/python3 "$here/close_window.py" "$1"; }
