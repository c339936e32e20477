# Shared by the walks of the runtime's own pages (the login page, the settings) at window sizes,
# sourced after screen_lib.sh once the page is up ($win, $x0, $y0): the window's box, resizing
# it, what the page shows of its parts, scrolling it, putting the keyboard in the login page's
# field and counting what the log says.

probe_in() { /usr/bin/python3 "$here/xwd_probe.py" "$1"; }

# The window's client area: $wx $wy $ww $wh.
window_box() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(geometry_of "$win")"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

# Makes $win the visible window of the process $1 that shows after those in $seen (thirty
# seconds at most), adds it to $seen and reports "$2 BOX" of its client area; ends the walk when
# none shows. Of two that show at once the one made first, whose id is the lower: the search
# lists them in their stacking order, which a window manager changes.
take_new_window() {
  win=""
  for _ in $(seq 1 300); do
    win=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vxF "$(printf '%s\n' $seen)" | sort -n | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "$2 none"; exit 0; }
  seen="$seen $win"
  window_box
  echo "$2 $wx $wy $((wx + ww - 1)) $((wy + wh - 1))"
}

# The main menu's "New Window" of the login page of the process $1 (its band at $x0 $y0 ... $x1):
# the menu button at the band's right end (28 x 28, 8 from the band's top and right end) clicked
# once the launcher rests, then the second item by key; the new window taken as
# take_new_window does, reported under $2.
new_window_by_menu() {
  local before
  before=$(pages)
  wait_for_rest
  xdotool mousemove $((x1 - 21)) $((y0 + 22)) click 1
  xdotool key Down Down Return
  wait_for_pages "$before"
  take_new_window "$1" "$2"
}

# Resizes the window to $1 x $2 and waits (five seconds at most) until the page's band spans
# it; prints "$3 BOX" of the band.
resize_to() {
  local band=none
  xdotool windowsize "$win" "$1" "$2"
  for _ in $(seq 1 50); do
    dump_screen "$out/resized.xwd"
    band=$(probe "$out/resized.xwd" "$page_band")
    [ "$band" != none ] && read -r bx0 _ bx1 _ <<< "$band" && [ $((bx1 - bx0 + 1)) -eq "$1" ] && break
    sleep 0.1
  done
  echo "$3 $band"
  window_box
}

# The dark text of the login page's list's row $2 (from 1) in the dump $1.
row_box() {
  local top=$((176 + 19 * ($2 - 1)))
  echo "below 0 0 0 $((y0 + top)) 110 $((x0 + 22)) $((x0 + 770)) $((y0 + top + 15))" |
    /usr/bin/python3 "$here/xwd_probe.py" "$1"
}

# The page below its band, on the screen, down to the status bar (whose grey fills the window's
# last rows): $top $bottom.
page_rows() {
  local colours
  read -r _ _ _ top <<< "$(probe "$1" "$page_band")"
  top=$((top + 1))
  bottom=$((wy + wh - 1))
  colours=$(echo "column $((wx + 150)) $top $bottom" | probe_in "$1" | tr ',' '\n')
  while [ "$bottom" -gt "$top" ] && [ "$(sed -n "$((bottom - top + 1))p" <<< "$colours")" = "240 240 240" ]; do
    bottom=$((bottom - 1))
  done
}

# What the page shows now, dumped into OUT_DIR/$1.xwd, one line each: "$1_rows TOP BOTTOM" of the
# page below the band, "$1_edge X" (the first column of a scroll bar at its right, or none), the
# whole frames of the field ($1_field, in its grey or, while it has the keyboard, the focus's
# blue), the buttons ($1_buttons) and the list ($1_list), each "x0 y0 x1 y1" separated by ";" or
# none, the box of the message's red ($1_red) and the dark pixels between the message and the
# list ($1_between).
parts() {
  wait_for_rest
  local shot=$out/$1.xwd
  dump_screen "$shot"
  page_rows "$shot"
  local right=$((wx + ww - 1))
  echo "$1_rows $top $bottom"
  {
    echo "edge $wx $top $right $bottom"
    echo "frames 182 182 182 $wx $top $right $bottom"
    echo "frames 65 173 255 $wx $top $right $bottom"
    echo "frames 171 168 165 $wx $top $right $bottom"
    echo "frames 128 128 128 $wx $top $right $bottom"
    echo "below 192 0 0 $top 60 $wx $right $bottom"
  } | probe_in "$shot" | {
    read -r edge
    read -r field
    read -r focused
    read -r buttons
    read -r list
    read -r red
    [ "$field" = none ] && field=$focused || { [ "$focused" = none ] || field="$field;$focused"; }
    echo "$1_edge $edge"
    echo "$1_field $field"
    echo "$1_buttons $buttons"
    echo "$1_list $list"
    echo "$1_red $red"
    if [ "$red" != none ] && [ "$list" != none ]; then
      read -r _ _ _ red_bottom <<< "$red"
      read -r _ list_top _ _ <<< "${list%%;*}"
      [ "$list_top" -gt $((red_bottom + 1)) ] &&
        echo "$1_between $(echo "dark $((wx + 20)) $((red_bottom + 1)) $((wx + ww - 21)) $((list_top - 1))" |
          probe_in "$shot")"
    fi
  }
}

# The mouse wheel over the page's scroll bar, or its middle when it has none: up ($1 = 4) or down
# ($1 = 5) as far as it goes.
scroll_page() {
  dump_screen "$out/scroll.xwd"
  page_rows "$out/scroll.xwd"
  xdotool mousemove $((wx + ww - 6)) $(((top + bottom) / 2)) click --repeat 150 --delay 1 "$1"
}

# Puts the keyboard in the address field at the top of the page.
to_field() {
  scroll_page 4
  wait_for_rest
  xdotool windowfocus "$win"
  xdotool mousemove $((wx + 150)) $((y0 + 100)) click 1
}

# The lines of the log that hold $1.
lines_with() { grep -c -- "$1" "$out/run.log"; }

# How many login pages ran; and a wait, thirty seconds at most, until more than $1 did.
pages() { lines_with 'Load from file - [^ ]*/login\.jex$'; }
wait_for_pages() {
  for _ in $(seq 1 300); do
    [ "$(pages)" -gt "$1" ] && break
    sleep 0.1
  done
}

# Prints "yes" once the log holds more than $2 lines with $1, "no" after ten seconds.
more_lines_with() {
  for _ in $(seq 1 100); do
    [ "$(lines_with "$1")" -gt "$2" ] && { echo yes; return; }
    sleep 0.1
  done
  echo no
}

# Types $1 over the address field's text at the top of the page.
type_address() {
  to_field
  xdotool key ctrl+a BackSpace
  xdotool type --delay 1 -- "$1"
}

# Waits ten seconds at most until one actor alone runs: the fresh page, once the page and the
# good script before it have ended.
wait_for_one_page() {
  for _ in $(seq 1 100); do
    [ $(($(lines_with "ActorContext : bootup start") - $(lines_with "ActorContext : shutdown OK"))) = 1 ] && break
    sleep 0.1
  done
}

# The whole frames of the focus's blue (a field that has the keyboard) on the page below its
# band in the dump $1, "x0 y0 x1 y1" each, ";"-separated, or none.
focused_frames() {
  page_rows "$1"
  echo "frames 65 173 255 $wx $top $((wx + ww - 1)) $bottom" | probe_in "$1"
}

# Ends the launcher (its server kept) and starts it again where the user's settings file $1
# names a start page that cannot be opened: the login page takes its tab, its field holding
# that address; sets $win and the page's corner again.
restart_where_the_start_page_fails() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  trap 'kill "$server" 2>/dev/null' EXIT
  printf '[settings]\nlogin\\startup_url=/nowhere/failed_start.jex\n' >> "$1"
  start_login_page "$program" "$out/fallback.xwd" fallback_band || exit 0
  trap 'kill "$pid" "$server" 2>/dev/null' EXIT
  window_box
}

