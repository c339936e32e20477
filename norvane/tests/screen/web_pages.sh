#!/usr/bin/env bash
# Serves a page and a PDF document on 127.0.0.1 with Python's HTTP server and has a script open
# them with Application.login in new tabs of the launcher on the current X display: the page
# with TARGET_WEBTAB, the document with TARGET_PDFTAB. Reports one "key value" line each: the
# box of the page's magenta, and the box of the rectangle that the document's first page
# holds: blue. Every wait is bounded.
#   web_pages.sh PROGRAM OUT_DIR PDF_FILE
set -u
program=$1 out=$2 pdf=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

mkdir -p "$out/site"
cp "$pdf" "$out/site/doc.pdf"
cat > "$out/site/page.html" <<'PAGE'
<!DOCTYPE html>
<html><head><title>Served page</title></head>
<body style="margin: 0; background: rgb(255, 0, 255); height: 100vh"></body></html>
PAGE
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$out/site" > "$out/server.log" 2>&1 &
server=$!
trap 'kill "$pid" "$server" 2>/dev/null' EXIT
port=""
for _ in $(seq 1 50); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$out/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
echo "port ${port:-none}"
[ -n "$port" ] || exit 0

# Opens $1 with the target $2 from a script of its own and reports the box of the colour $3.
open_and_find() {
  cat > "$out/open.jex" <<SCRIPT
Application.login("http://127.0.0.1:$port/$1", Application.$2);
SCRIPT
  start_program "$program" "$out/open.jex"
  [ -n "$win" ] || { echo "none"; return; }
  local found=none
  # A web engine's first page takes a while on a loaded machine.
  for _ in $(seq 1 3); do
    found=$(wait_for_box "$out/$2.xwd" "$3")
    [ "$found" != none ] && break
  done
  echo "$found"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

echo "web $(open_and_find page.html TARGET_WEBTAB "255 0 255")"
echo "pdf $(open_and_find doc.pdf TARGET_PDFTAB "0 0 255")"
