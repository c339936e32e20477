"""A web server on 127.0.0.1 that takes every connection and request and never answers: a
server that hangs. Prints "port N" once it listens, then "request PATH" for each request it
has read and "closed PATH" when the client has closed that connection, flushed at once. Runs
until it is ended. Given a named pipe, it answers the requests it holds once a line comes
through the pipe: each line a status ("404") that every request held then gets, with an empty
body, and its connection closed ("answered PATH STATUS"); or "close", which closes them without
an answer."""
import socket
import sys
import threading

held = []
lock = threading.Lock()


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
                with lock:
                    held[:] = [h for h in held if h[0] is not connection]
                return
            data += chunk
            while b"\r\n\r\n" in data:
                head, data = data.split(b"\r\n\r\n", 1)
                words = head.split(b"\r\n", 1)[0].split()
                path = words[1].decode("latin-1") if len(words) > 1 else "?"
                with lock:
                    held.append((connection, path))
                print("request %s" % path, flush=True)


def answer(pipe):
    while True:
        with open(pipe) as lines:
            answer_lines(lines)


def answer_lines(lines):
    for line in lines:
        status = line.strip()
        with lock:
            waiting = list(held)
            held.clear()
        for connection, path in waiting:
            try:
                if status != "close":
                    connection.sendall(("HTTP/1.1 %s Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                        % status).encode("latin-1"))
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            print("answered %s %s" % (path, status), flush=True)


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    if len(sys.argv) > 1:
        threading.Thread(target=answer, args=(sys.argv[1],), daemon=True).start()
    print("port %d" % server.getsockname()[1], flush=True)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=hold, args=(connection,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
