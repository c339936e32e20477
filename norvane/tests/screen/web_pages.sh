#!/usr/bin/env bash
# Serves a page and a PDF document on 127.0.0.1 with Python's HTTP server and has a script open
# them with Application.login in new tabs of the launcher on the current X display: the page
# with TARGET_WEBTAB, the document with TARGET_PDFTAB. Reports one "key value" line each: the
# server's port, the box of the page's magenta, and the box of the rectangle that the
# document's first page holds: blue. The page's run keeps its log as web_run.log. Every wait is
# bounded.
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
serve_folder "$out/site"
trap 'kill "$server" 2>/dev/null' EXIT
echo "port ${port:-none}"
[ -n "$port" ] || exit 0

echo "Application.login(\"http://127.0.0.1:$port/page.html\", Application.TARGET_WEBTAB);" > "$out/web.jex"
echo "web $(run_and_find "$program" "$out/web.jex" "255 0 255" "$out/web.xwd")"
cp "$out/run.log" "$out/web_run.log"
echo "Application.login(\"http://127.0.0.1:$port/doc.pdf\", Application.TARGET_PDFTAB);" > "$out/pdf.jex"
echo "pdf $(run_and_find "$program" "$out/pdf.jex" "0 0 255" "$out/pdf.xwd")"
