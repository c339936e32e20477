#!/usr/bin/env python3
"""An asynchronous request from a program started with F5, on the X display of the environment
(1280 x 800): a form whose start-up code prints "asking", starts a GET of an HttpAsyncSession
declared in the form and prints "returned". The request goes through the IDE's project web
server to a server on the loopback address that holds its answer until it is let go. The program
prints "returned" while the server still holds the answer (get returns at once, as run by the
launcher alone); let go, the answer ends in the session's SessionEnd, whose handler prints its
status and body. The IDE closed ends with 0.
One "key value" line per finding.
  ide_async_get.py NORVANE OUT_DIR [SLOWNESS]   (see `Walk.from_arguments`)"""
import threading

from ide_lib import LoopbackServer, debuggee_of, wait_until, windows_of
from ide_project import form_script, lay_project
from ide_screen import STOP_TOOL, Walk, click, closed, cornered, xdotool

DEBUG_TAB = (555, 763)
ANSWER = b"HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nheld"


class HeldServer(LoopbackServer):
    """A server on the loopback address that reads each request and answers it once let go."""

    def __init__(self):
        self.asked = threading.Event()
        self.go = threading.Event()
        super().__init__()

    def take(self, connection):
        threading.Thread(target=self.answer, args=(connection,), daemon=True).start()

    def answer(self, connection):
        request = b""
        while b"\r\n\r\n" not in request:
            part = connection.recv(4096)
            if not part:
                return
            request += part
        self.asked.set()
        self.go.wait()
        connection.sendall(ANSWER)
        connection.close()


def main():
    walk = Walk.from_arguments(120)
    server = HeldServer()
    session = ('\tJEX::Common::Net::HttpAsyncSession session {\n\t\tfunction OnSessionEnd(e) {\n'
               '\t\t\tprint("ended ", e.status, " ", e.response.readLine());\n\t\t}\n\t}\n')
    start = ('\t\tprint("asking");\n\t\tsession.get("slow", "http://127.0.0.1:%d/slow");\n'
             '\t\tprint("returned");\n' % server.port)
    project = lay_project(walk.home, "AsksLater", {"form1.jex": form_script([session], start)})
    try:
        ide, output, window = walk.start("window", project)
        if not window:
            return
        ox, oy, at, _ = cornered(walk, window)
        click(at(DEBUG_TAB))
        walk.settled(None, lambda image: True)
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "F5")
        debuggee = wait_until(lambda: debuggee_of(ide.pid), 40)
        asking = debuggee and output.wait_for("DbgL", "] asking", timeout=40)
        print("asking", "yes" if asking else "no")
        if not asking:
            return
        print("serverAsked", "yes" if server.asked.wait(30) else "no")
        # A get that waited for the answer would print only once the server is let go.
        returned = output.wait_for("DbgL", "] returned", timeout=30)
        print("returnedWhileHeld", "yes" if returned and not server.go.is_set() else "no")
        server.go.set()
        print("ended", "yes" if output.wait_for("DbgL", "] ended 200 held", timeout=30) else "no")
        wait_until(lambda: windows_of(debuggee), 20)
        xdotool("windowraise", window)
        click(at(STOP_TOOL))
        print("stopped", "yes" if wait_until(lambda: not debuggee_of(ide.pid), 20) else "no")
        print("exit", closed(window, ide))
    finally:
        server.go.set()
        walk.finish()


if __name__ == "__main__":
    main()
