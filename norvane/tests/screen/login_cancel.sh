#!/usr/bin/env bash
# Runs the launcher on login_cancel.jex with a view of the class VIEW over a server that refuses
# with a Basic challenge; clicks Cancel on the login dialog, then the form's Again button and
# Cancel once more, and reports one "key value" line each: the window, the green mark, for each
# try whether the dialog showed, the box of the red refusal page after Cancel, whether a dialog
# came back, and how often the server was asked; between the tries the box of the view's blue. Every wait is bounded.
#   login_cancel.sh PROGRAM SCRIPT OUT_DIR VIEW
set -u
program=$1 script=$2 out=$3 view=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_lib.sh"

/usr/bin/python3 "$here/refusing_server.py" "$out/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
port=""
for _ in $(seq 1 50); do
  port=$(sed -n 's/^port //p' "$out/server.log" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "server none"; exit 0; }
sed -e "s|VIEW|$view|" -e "s|URL|http://127.0.0.1:$port/private|" "$script" > "$out/login.jex"
# The web engine without a sandbox (tests may run as root), drawing in software.
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
start_with_mark "$program" "$out/login.jex" "$out/mark.xwd" || exit 0
trap 'kill "$pid" "$server" 2>/dev/null' EXIT

asked() { grep -c "^request /private " "$out/server.log"; }

# Clicks Cancel, the right one of the dialog's two buttons along its foot, as a person does.
cancel_dialog() {
  local dialog
  dialog=$(wait_for_named_window "HTTP認証")
  [ -z "$dialog" ] && dialog=$(wait_for_named_window "HTTP認証")
  echo "dialog$1 ${dialog:-none}"
  [ -n "$dialog" ] || return 1
  wait_for_rest
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT - 25)) click 1
}

cancel_dialog 1 || exit 0
echo "page1 $(wait_for_box "$out/page1.xwd" "255 0 0" 20)"
echo "back1 $(wait_for_named_window "HTTP認証" || true)"
echo "asked1 $(asked)"
xdotool mousemove $((x0 + 60)) $((y0 + 355)) click 1
echo "blue $(wait_for_box "$out/blue.xwd" "0 0 255" 20)"
cancel_dialog 2 || exit 0
echo "page2 $(wait_for_box "$out/page2.xwd" "255 0 0" 20)"
echo "back2 $(wait_for_named_window "HTTP認証" || true)"
echo "asked2 $(asked)"
