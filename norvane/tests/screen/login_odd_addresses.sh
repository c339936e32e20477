#!/usr/bin/env bash
# Types odd addresses into the login page as a user might, on the current X display, started
# without an address in the home folder, whose list of addresses opened before was edited into
# something that is no list. After each odd address (typed, then Return) the page must say why
# in its red message line and still open a good one: GOOD, typed and Return, runs a script that
# prints "good" and logs back in to the login page, so the next odd address meets a fresh page.
# Reports one "key value" line each: "odd_N shown" or "odd_N silent" (no message showed),
# "good_N opened" or "good_N dead" (the good address did not run), the program's state at the
# end, and the number of good runs. Every wait is bounded.
#   login_odd_addresses.sh PROGRAM OUT_DIR GOOD ODD_LIST_FILE
set -u
program=$1 out=$2 good=$3 odd_list=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

start_login_page "$program" "$out/first.xwd" band || exit 0

goods() { grep -ac 'DbgL .* good$' "$out/run.log"; }
pages() { grep -ac 'Load from file - :/internal/rt/home/login\.jex$' "$out/run.log"; }
# Actors running: the fresh page alone once the page and the good script before it have ended
# (until then the old page's widgets may still take a click).
actors() {
  echo $(($(grep -ac 'ActorContext : bootup start' "$out/run.log") - $(grep -ac 'ActorContext : shutdown OK' "$out/run.log")))
}

n=0
while IFS= read -r odd; do
  n=$((n + 1))
  open_typed "$odd"
  # The message line (20, 120, 600 x 22) of the page, in red.
  if [ "$(wait_for_red "$out/odd.xwd" $((y0 + 118)) $((x0 + 16)) $((x1 - 16)) $((y0 + 144)))" = none ]; then
    echo "odd_$n silent"
  else
    echo "odd_$n shown"
  fi
  open_typed "$good"
  opened=dead
  for _ in $(seq 1 100); do
    [ "$(goods)" -ge "$n" ] && [ "$(pages)" -gt "$n" ] && [ "$(actors)" = 1 ] && { opened=opened; break; }
    sleep 0.1
  done
  echo "good_$n $opened"
  [ "$opened" = opened ] || break
done < "$odd_list"
echo "alive $(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
echo "good_runs $(goods)"
