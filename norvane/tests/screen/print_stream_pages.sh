#!/usr/bin/env bash
# Serves a print stream of one page, a blue rectangle on white, on 127.0.0.1 with Python's HTTP
# server and shows it in the launcher on the current X display twice: opened by
# Application.login with TARGET_PSSTAB, and handed over page by page by PrintPreview's
# previewDirect from a document that downloads it. Reports one "key value" line each: the
# server's port and the box of the blue in each. Every wait is bounded.
#   print_stream_pages.sh PROGRAM OUT_DIR STREAM_FILE
set -u
program=$1 out=$2 stream=$3
here=$(dirname "$0")
. "$here/screen_lib.sh"

mkdir -p "$out/site/stream"
cp "$stream" "$out/site/stream/00000001.pss"
serve_folder "$out/site"
trap 'kill "$server" 2>/dev/null' EXIT
echo "port ${port:-none}"
[ -n "$port" ] || exit 0

url="http://127.0.0.1:$port/stream"
echo "Application.login(\"$url\", Application.TARGET_PSSTAB);" > "$out/login.jex"
echo "login $(run_and_find "$program" "$out/login.jex" "0 0 255" "$out/login.xwd")"
cat > "$out/direct.jex" <<SCRIPT
var doc = new PrintStreamDocument();
doc.get("$url");
PrintPreview.previewDirect(doc);
SCRIPT
echo "direct $(run_and_find "$program" "$out/direct.jex" "0 0 255" "$out/direct.xwd")"
