"""A web server on 127.0.0.1 that takes every connection and request and never answers: a
server that hangs. Prints "port N" once it listens, then "request PATH" for each request it
has read and "closed PATH" when the client has closed that connection, flushed at once. Runs
until it is ended."""
import socket
import sys
import threading


def hold(connection):
    data = b""
    path = "?"
    with connection:
        while True:
            try:
                chunk = connection.recv(4096)
            except OSError:
                chunk = b""
            if not chunk:
                print("closed %s" % path, flush=True)
                return
            data += chunk
            while b"\r\n\r\n" in data:
                head, data = data.split(b"\r\n\r\n", 1)
                words = head.split(b"\r\n", 1)[0].split()
                path = words[1].decode("latin-1") if len(words) > 1 else "?"
                print("request %s" % path, flush=True)


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    print("port %d" % server.getsockname()[1], flush=True)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=hold, args=(connection,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
