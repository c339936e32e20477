#!/usr/bin/env bash
# Serves the print stream STREAM_FILE on 127.0.0.1 with Python's HTTP server and shows it on the
# current X display by the road ROAD: "tab" opens it with Application.login and TARGET_PSSTAB,
# "direct" downloads it with a PrintStreamDocument and hands it to PrintPreview.previewDirect.
# Reports "port PORT", "shown yes" once the log says a page of it cannot be shown (ten seconds at
# most), and "exit STATUS" once the launcher has come to rest and its window was closed. Every
# wait is bounded.
#   print_stream_deep.sh PROGRAM OUT_DIR STREAM_FILE ROAD
set -u
program=$1 out=$2 stream=$3 road=$4
here=$(dirname "$0")
. "$here/screen_lib.sh"

serve_print_stream stream "$stream"
address="http://127.0.0.1:$port/stream"
if [ "$road" = tab ]; then
  echo "Application.login(\"$address\", Application.TARGET_PSSTAB);" > "$out/show.jex"
else
  cat > "$out/show.jex" <<JEX
PrintStreamDocument doc {
    function OnExtractFinished(e) { PrintPreview.previewDirect(root.doc); print("handed over"); }
}
doc.get("$address");
JEX
fi
start_program "$program" "$out/show.jex" > /dev/null
trap 'kill "$server" "$pid" 2>/dev/null' EXIT
[ -n "$win" ] || exit 0
echo "shown $(seen_in "$out/run.log" ' W .* cannot be shown: ')"
[ "$road" = tab ] || echo "handed_over $(seen_in "$out/run.log" 'DbgL .* handed over$')"
wait_for_rest
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  /usr/bin/python3 "$here/close_window.py" "$w"
done
wait_for_end exit
