"""An HTTP server on 127.0.0.1 that refuses every request with 401 and a Basic challenge, its
refusal a red page titled "refused"; it prints its port, and each request's path and
Authorization header, one line each, to the file given. It ends with the script that started
it, also one killed past its traps.
  refusing_server.py LOG_FILE
"""
import http.server
import os
import sys
import threading
import time

PAGE = b"<html><head><title>refused</title></head><body style='background:#ff0000'>refused</body></html>"


class Refusing(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[1], "a") as log:
            log.write("request %s %s\n" % (self.path, self.headers.get("Authorization", "none")))
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="test"')
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)

    def log_message(self, *args):
        pass


def end_with_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=end_with_parent, args=(os.getppid(),), daemon=True).start()
server = http.server.HTTPServer(("127.0.0.1", 0), Refusing)
with open(sys.argv[1], "a") as log:
    log.write("port %d\n" % server.server_address[1])
server.serve_forever()
